# The one source of what every program's version resource says about the product: its version
# and the publisher's texts (the uninstall entry's Publisher in data/AudioConfig.cfg is the same
# name). tonedeck_product_header() writes them as a header for the resource files.
set(TONEDECK_VERSION 1.0.0)
set(TONEDECK_PRODUCT_NAME "Tonedeck")
set(TONEDECK_COMPANY_NAME "Tonedeck Audio")
set(TONEDECK_COPYRIGHT "Copyright (C) 2026 Tonedeck Audio")

set(_tonedeck_product_dir ${CMAKE_CURRENT_LIST_DIR})

# Writes <build>/generated/tonedeck_product.h; a program's .rc includes version_info.rc.inc,
# which reads it.
function(tonedeck_product_header)
    string(REPLACE "." ";" parts ${TONEDECK_VERSION})
    list(GET parts 0 TONEDECK_VERSION_MAJOR)
    list(GET parts 1 TONEDECK_VERSION_MINOR)
    list(GET parts 2 TONEDECK_VERSION_PATCH)
    configure_file(${_tonedeck_product_dir}/../resources/tonedeck_product.h.in
        ${CMAKE_BINARY_DIR}/generated/tonedeck_product.h @ONLY)
endfunction()
