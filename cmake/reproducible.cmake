# Builds of one commit give the same bytes wherever and whenever they run: the programs carry
# the commit's time instead of the build's (SOURCE_DATE_EPOCH, which the linker puts into the
# PE header) and no path of the source or build folder. Included by the project and by the
# service's stand-alone build, so both builds of the service are made alike.
get_filename_component(_tonedeck_top ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# SOURCE_DATE_EPOCH from the environment wins, as everywhere; else the commit's time; a tree
# outside git (an exported archive) has its files' times, which the export sets to the commit's.
if(NOT DEFINED TONEDECK_SOURCE_DATE_EPOCH)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(TONEDECK_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
    else()
        find_package(Git QUIET)
        if(GIT_FOUND)
            execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                WORKING_DIRECTORY ${_tonedeck_top}
                OUTPUT_VARIABLE TONEDECK_SOURCE_DATE_EPOCH
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _git_result)
            if(NOT _git_result EQUAL 0)
                set(TONEDECK_SOURCE_DATE_EPOCH "")
            endif()
        endif()
        if(NOT TONEDECK_SOURCE_DATE_EPOCH)
            file(TIMESTAMP ${_tonedeck_top}/CMakeLists.txt TONEDECK_SOURCE_DATE_EPOCH "%s" UTC)
        endif()
    endif()
endif()
if(NOT TONEDECK_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH '${TONEDECK_SOURCE_DATE_EPOCH}' is no count of seconds")
endif()

if(WIN32)
    # The linker reads the variable for the PE header's time stamp; the checksum follows from it.
    foreach(lang C CXX)
        set(CMAKE_${lang}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env
            SOURCE_DATE_EPOCH=${TONEDECK_SOURCE_DATE_EPOCH})
    endforeach()
    # __FILE__ and debug information name sources relative to the tree; __DATE__ and __TIME__
    # are refused.
    add_compile_options(
        $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${_tonedeck_top}/=>
        $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>
        $<$<COMPILE_LANGUAGE:C,CXX>:-Wdate-time>)
endif()
