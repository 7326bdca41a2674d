# Checks the walls between the layers by the includes of every source file under SOURCE_DIR:
#   - Qt headers only in ui/ folders and in program mains (main.cpp);
#   - no engine file (outside ui/ folders) includes a header of a ui/ folder;
#   - the debugger's floors: core includes only core; symbols stands on core; target on symbols and
#     core; loaders on target, symbols and core; nothing below debugger/app/ (and no plug-in, converter,
#     foundation or platform file) includes a debugger/app/ header. The debugger's floors hold their
#     tests to the same rule; the tests of a plug-in or a converter may drive a whole frame.
# Run as: cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake. Prints every violation and fails when any.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers: SOURCE_DIR not given")
endif()

# Folder -> the debugger folders its files may include (besides grlib/ and platform/).
set(floor_debugger_core "core")
set(floor_debugger_symbols "core;symbols")
set(floor_debugger_target "core;symbols;target")
set(floor_debugger_loaders "core;symbols;target;loaders")
# Engine folders that stand below the debugger's application.
set(below_app plugins cdbconv grlib platform board)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.hpp ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.cc)
set(violations "")
foreach(file IN LISTS sources)
    if(file MATCHES "^(build|\\.git)/")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    set(in_ui FALSE)
    if(file MATCHES "(^|/)ui/")
        set(in_ui TRUE)
    endif()
    get_filename_component(name ${file} NAME)
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
        if(NOT in_ui AND NOT name STREQUAL "main.cpp" AND header MATCHES "^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|Qsci/.*)$")
            list(APPEND violations "${file}: Qt header <${header}> outside a ui/ folder")
        endif()
        if(NOT in_ui AND header MATCHES "(^|/)ui/")
            list(APPEND violations "${file}: engine file includes the window header \"${header}\"")
        endif()
        if(file MATCHES "^debugger/(core|symbols|target|loaders)/")
            string(REGEX REPLACE "^debugger/([a-z]+)/.*$" "\\1" floor "${file}")
            if(header MATCHES "^debugger/([a-z0-9]+)/")
                string(REGEX REPLACE "^debugger/([a-z0-9]+)/.*$" "\\1" target_floor "${header}")
                if(NOT target_floor IN_LIST floor_debugger_${floor})
                    list(APPEND violations "${file}: debugger/${floor}/ includes the higher \"${header}\"")
                endif()
            endif()
        endif()
        foreach(dir IN LISTS below_app)
            if(file MATCHES "^${dir}/" AND NOT file MATCHES "/tests/" AND header MATCHES "^debugger/app/")
                list(APPEND violations "${file}: includes the application's \"${header}\"")
            endif()
        endforeach()
    endforeach()
endforeach()

list(LENGTH violations count)
if(count GREATER 0)
    foreach(violation IN LISTS violations)
        message("${violation}")
    endforeach()
    message(FATAL_ERROR "CheckLayers: ${count} include(s) cross a wall between layers")
endif()
message("CheckLayers: ${SOURCE_DIR} keeps its layers")
