# A Windows program with our manifest and version resource.
#   tonedeck_windows_program(NAME target GUI|CONSOLE RC file.rc SOURCES ...)
# The resource file finds resources/ and the product header (tonedeck_product_header()).
get_filename_component(_tonedeck_program_top ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
function(tonedeck_windows_program)
    cmake_parse_arguments(ARG "GUI;CONSOLE" "NAME;RC" "SOURCES" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES} ${ARG_RC})
    target_link_options(${ARG_NAME} PRIVATE -municode)
    if(ARG_GUI)
        target_link_options(${ARG_NAME} PRIVATE -mwindows)
    endif()
    target_include_directories(${ARG_NAME} PRIVATE ${_tonedeck_program_top}
        ${_tonedeck_program_top}/resources ${CMAKE_BINARY_DIR}/generated)
    set_property(SOURCE ${ARG_RC} APPEND PROPERTY OBJECT_DEPENDS
        ${_tonedeck_program_top}/resources/version_info.rc.inc
        ${CMAKE_BINARY_DIR}/generated/tonedeck_product.h)
endfunction()
