# Checks the walls between the layers by the includes of every source file under SOURCE_DIR:
#   - Qt headers only in ui/ folders and in program mains (main.cpp, *Main.cpp);
#   - no engine file (outside ui/ folders) includes a header of a ui/ folder;
#   - no engine file outside platform/ includes an operating-system header: the platform layer wraps them;
#   - each folder stands only on the floors below it (the table below); the debugger's floors (core,
#     symbols, target, loaders) hold their tests to the same rule, while the tests of a plug-in or a
#     converter may drive a whole frame;
#   - inside debugger/app, each room stands only on the rooms below it: panes, then dialogs, then
#     commands, then frame, then ui. The rooms' tests and the fixtures they share may drive a whole frame;
#   - every source file of debugger/app lies in a room, or in testing/ (the fixtures the rooms' tests
#     share): none sits in debugger/app/ itself or in a folder that is no room;
#   - no production file (outside tests/ and testing/ folders) includes a test fixture; benchmarks,
#     which are not shipped, measure on the tests' fixtures;
#   - every source file lies in one of the folders below: a folder the check does not know has no
#     floor, and a header there could carry an include over any wall.
# Every C and C++ source and header is scanned, inline and template bodies (.inl, .ipp, .tpp) included.
# Includes are read as the compiler reads them: a line ended by a backslash goes on in the next one,
# and a comment counts as a blank, also one between "#", "include" and the name.
# An include is resolved before it is judged: "../app/x.h" and "x.h" beside the file count as the tree
# path they name, and a quoted name found neither from the root nor beside as the one tree file whose
# path ends in it, so neither a relative include nor an include folder carries one over a wall unseen.
# Run as: cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake. Prints every violation and fails when any.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers: SOURCE_DIR not given")
endif()

# Every folder a source file may lie in. A tree path starting with none of them is refused.
set(folders debugger/core debugger/symbols debugger/target debugger/loaders debugger/app
    platform grlib front51 plugins cdbconv workbench syntaxdef board programs bench fuzz)
# Folder -> the folders its files may include besides its own. The programs, benchmarks and fuzzers
# (programs, bench, fuzz) have no floor: they stand on anything, and no floor holds them.
set(floor_platform "")
set(floor_grlib "platform")
set(floor_board "platform")
set(floor_cdbconv "platform")
set(floor_workbench "grlib;platform")
set(floor_syntaxdef "workbench;grlib;platform")
set(floor_debugger/core "grlib;platform")
set(floor_debugger/symbols "debugger/core;grlib;platform")
set(floor_debugger/target "debugger/symbols;debugger/core;grlib;platform")
set(floor_debugger/loaders "debugger/target;debugger/symbols;debugger/core;grlib;platform")
set(floor_debugger/app "debugger/loaders;debugger/target;debugger/symbols;debugger/core;grlib;platform")
set(floor_front51 "debugger/app;debugger/loaders;debugger/target;debugger/symbols;debugger/core;grlib;platform")
set(floor_plugins "debugger/target;debugger/symbols;debugger/core;grlib;platform")
# Folders whose tests may stand on anything (they drive a whole frame or a front end).
set(free_tests plugins cdbconv workbench syntaxdef board debugger/app front51 grlib platform)
# The rooms of debugger/app, lowest first: a room's files include only its own room and those before it.
set(app_rooms panes dialogs commands frame ui)
# Operating-system headers, which only platform/ (and tests, programs' mains and windows) include.
set(os_header_pattern
    "^(unistd|fcntl|dlfcn|termios|pthread|signal|poll|spawn|pwd|dirent|errno|windows|winsock2?|io|direct)\\.h$|^(sys|linux|arpa|netinet)/")

# The top folder of a tree path, or "" for a path outside the listed folders.
function(folder_of path out)
    set(result "")
    foreach(folder IN LISTS folders)
        if(path MATCHES "^${folder}/")
            set(result ${folder})
            break()
        endif()
    endforeach()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The position of the debugger/app room a tree path lies in (its index in app_rooms), or -1.
function(room_of path out)
    set(result -1)
    if(path MATCHES "^debugger/app/([^/]+)/")
        list(FIND app_rooms "${CMAKE_MATCH_1}" result)
    endif()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# True when `header` names a Qt header whatever its case: a class header (<QString>), a lowercase
# header of Qt's own (<qglobal.h>; a header of the tree that merely starts with a q is not one), or
# one inside a Qt module's folder (<QtCore/qstring.h>, <Qsci/...>).
function(is_qt_header header in_tree out)
    string(TOLOWER "${header}" lower)
    set(result FALSE)
    if(header MATCHES "^Q[A-Za-z0-9_]*$" OR (lower MATCHES "^q[a-z0-9_]*\\.h$" AND NOT in_tree)
       OR lower MATCHES "^(qt[a-z0-9_]*|qsci)/")
        set(result TRUE)
    endif()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

set(source_patterns "")
foreach(extension h hh hpp hxx inl ipp tpp c cc cpp cxx)
    list(APPEND source_patterns ${SOURCE_DIR}/*.${extension})
endforeach()
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${source_patterns})
list(FILTER sources EXCLUDE REGEX "^(build[^/]*|\\.git)/")
# A character no source holds, which marks off literals and comments while includes are read.
string(ASCII 1 mark)
set(violations "")
foreach(file IN LISTS sources)
    # The include lines as the compiler sees them: backslash-newlines joined, then each comment a
    # blank; a string or character literal is taken whole first, so a "/*" or "//" inside one
    # starts no comment.
    file(READ ${SOURCE_DIR}/${file} content)
    set(includes "")
    string(REGEX REPLACE "\\\\\r?\n" "" content "${content}")
    if(content MATCHES "include")
        # Each literal and comment is marked off first, in one left-to-right pass, then the marked
        # comments become blanks and the marks go.
        string(REGEX REPLACE "(R\"\\(([^)]|\\)+[^)\"])*\\)+\"|\"([^\"\\\\\n]|\\\\.)*\"|'([^'\\\\\n]|\\\\.)*'|/\\*([^*]|\\*+[^*/])*\\*+/|//[^\n]*)"
               "${mark}\\1${mark}" content "${content}")
        string(REGEX REPLACE "${mark}/[*/][^${mark}]*${mark}" " " content "${content}")
        string(REPLACE "${mark}" "" content "${content}")
        string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include[ \t]*(<[^>\n]*>|\"[^\"\n]*\")" includes "${content}")
    endif()
    set(in_ui FALSE)
    if(file MATCHES "(^|/)ui/")
        set(in_ui TRUE)
    endif()
    set(in_tests FALSE)
    if(file MATCHES "(^|/)(tests|testing)/")
        set(in_tests TRUE)
    endif()
    get_filename_component(name ${file} NAME)
    get_filename_component(file_dir ${file} DIRECTORY)
    set(is_main FALSE)
    if(name MATCHES "^(main|[A-Za-z0-9]*Main)\\.cpp$")
        set(is_main TRUE)
    endif()
    folder_of(${file} own_folder)
    room_of(${file} own_room)
    if(own_folder STREQUAL "")
        list(APPEND violations "${file}: source file outside the folders the layer check knows; add its folder and floor")
        continue()
    endif()
    if(own_folder STREQUAL "debugger/app" AND own_room LESS 0 AND NOT file MATCHES "^debugger/app/testing/")
        list(APPEND violations "${file}: source file of debugger/app/ outside a room")
    endif()
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^\n?[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*$" "\\1\\2" spelled "${line}")
        string(SUBSTRING "${spelled}" 0 1 bracket)
        string(SUBSTRING "${spelled}" 1 -1 header)
        # Resolve a quoted include that names a file beside the includer or climbs with "../".
        set(path "${header}")
        if(bracket STREQUAL "\"" AND NOT file_dir STREQUAL "")
            cmake_path(SET beside NORMALIZE "${file_dir}/${header}")
            if(header MATCHES "^\\.\\./|^\\./" OR EXISTS ${SOURCE_DIR}/${beside})
                set(path "${beside}")
            endif()
        endif()
        if(path MATCHES "^\\.\\./")
            list(APPEND violations "${file}: \"${header}\" climbs out of the tree")
            continue()
        endif()
        # A quoted name found neither from the root nor beside counts as the tree file whose path ends
        # in it: a folder on the include path must not carry an include over a wall unseen.
        if(bracket STREQUAL "\"" AND NOT EXISTS ${SOURCE_DIR}/${path})
            string(REGEX REPLACE "([.+*?^$()|\\[\\]])" "\\\\\\1" escaped "${header}")
            set(named ${sources})
            list(FILTER named INCLUDE REGEX "(^|/)${escaped}$")
            list(LENGTH named named_count)
            if(named_count EQUAL 1)
                set(path "${named}")
            elseif(named_count GREATER 1 AND NOT in_tests)
                list(APPEND violations "${file}: \"${header}\" names ${named_count} files of the tree; spell it from the root")
                continue()
            endif()
        endif()
        set(in_tree FALSE)
        if(EXISTS ${SOURCE_DIR}/${path})
            set(in_tree TRUE)
        endif()
        is_qt_header("${header}" ${in_tree} qt_header)
        if(NOT in_ui AND NOT is_main AND qt_header)
            list(APPEND violations "${file}: Qt header <${header}> outside a ui/ folder")
        endif()
        if(NOT in_ui AND path MATCHES "(^|/)ui/")
            list(APPEND violations "${file}: engine file includes the window header \"${header}\"")
        endif()
        if(NOT in_tests AND NOT own_folder STREQUAL "bench" AND path MATCHES "(^|/)(tests|testing)/")
            list(APPEND violations "${file}: production file includes the test fixture \"${header}\"")
        endif()
        if(bracket STREQUAL "<" AND NOT in_ui AND NOT in_tests AND NOT is_main AND header MATCHES "${os_header_pattern}"
           AND NOT own_folder MATCHES "^(platform|programs|bench)$")
            list(APPEND violations "${file}: engine file includes the system header <${header}>; platform/ wraps it")
        endif()
        if(own_room GREATER_EQUAL 0 AND NOT in_tests)
            room_of("${path}" target_room)
            list(GET app_rooms ${own_room} own_room_name)
            if(target_room GREATER own_room)
                list(GET app_rooms ${target_room} target_room_name)
                list(APPEND violations "${file}: room ${own_room_name}/ includes \"${header}\" of room ${target_room_name}/, which stands above it")
            endif()
        endif()
        if(NOT DEFINED floor_${own_folder})
            continue()
        endif()
        if(in_tests AND own_folder IN_LIST free_tests)
            continue()
        endif()
        folder_of("${path}" target_folder)
        if(target_folder STREQUAL "" OR target_folder STREQUAL own_folder)
            continue()
        endif()
        if(NOT target_folder IN_LIST floor_${own_folder})
            list(APPEND violations "${file}: ${own_folder}/ includes \"${header}\" of ${target_folder}/, which does not stand below it")
        endif()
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
