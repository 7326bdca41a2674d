# debrix_add_tests(NAME <exe> DIR <tests folder> LIBS <libs...> [LABELS <labels...>])
# Builds every *Test.cpp of a tests/ folder into one GoogleTest program and registers its tests with CTest.
function(debrix_add_tests)
    cmake_parse_arguments(ARG "" "NAME;DIR" "LIBS;LABELS;MORE_DIRS" ${ARGN})
    # DIR holds the tests and their fixtures; MORE_DIRS more tests that include DIR's fixtures.
    set(test_sources "")
    foreach(dir IN ITEMS ${ARG_DIR} ${ARG_MORE_DIRS})
        file(GLOB dir_sources CONFIGURE_DEPENDS ${dir}/*Test.cpp ${dir}/*Fakes.cpp ${dir}/*Support.cpp)
        list(APPEND test_sources ${dir_sources})
    endforeach()
    # Window tests are QtTest programs of their own (debrix_add_qt_tests).
    list(FILTER test_sources EXCLUDE REGEX "QtTest\\.cpp$")
    if(NOT test_sources)
        return()
    endif()
    add_executable(${ARG_NAME} ${test_sources})
    if(ARG_MORE_DIRS)
        target_include_directories(${ARG_NAME} PRIVATE ${ARG_DIR})
    endif()
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${ARG_NAME} PRIVATE
        DEBRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        DEBRIX_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
        DEBRIX_TEST_DATA_DIR="${ARG_DIR}/data")
    # Qt windows under test draw offscreen; an empty label list must not shift the property pairs.
    set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(ARG_LABELS)
        list(APPEND properties LABELS "${ARG_LABELS}")
    endif()
    gtest_discover_tests(${ARG_NAME}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${properties})
    debrix_note_labelled_test(${ARG_NAME} "${ARG_LABELS}")
endfunction()

# Test programs labelled "threads" are collected into the target thread_tests, so the
# ThreadSanitizer build compiles only what it runs.
function(debrix_note_labelled_test target labels)
    if("threads" IN_LIST labels)
        set_property(GLOBAL APPEND PROPERTY DEBRIX_THREAD_TEST_TARGETS ${target})
    endif()
endfunction()

# debrix_add_qt_tests(DIR <tests folder> LIBS <libs...> [LABELS <labels...>])
# Builds every *QtTest.cpp of a tests/ folder into its own QtTest program (named after the file) and
# registers it with CTest. Windows draw offscreen with the label "windows"; the test functions
# drive them with QtTest's real key and mouse events.
function(debrix_add_qt_tests)
    cmake_parse_arguments(ARG "" "DIR" "LIBS;LABELS;INCLUDES" ${ARGN})
    file(GLOB test_sources CONFIGURE_DEPENDS ${ARG_DIR}/*QtTest.cpp)
    foreach(source IN LISTS test_sources)
        get_filename_component(name ${source} NAME_WE)
        add_executable(${name} ${source})
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        target_include_directories(${name} PRIVATE ${ARG_DIR} ${ARG_INCLUDES})
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
        target_compile_definitions(${name} PRIVATE
            DEBRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
            DEBRIX_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
        add_test(NAME ${name} COMMAND ${name})
        set(labels windows ${ARG_LABELS})
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
            LABELS "${labels}"
            TIMEOUT 600)  # a hang guard: a loaded machine runs a window test many times slower
        debrix_note_labelled_test(${name} "${labels}")
    endforeach()
endfunction()
