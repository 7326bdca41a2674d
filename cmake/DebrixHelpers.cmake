# debrix_add_tests(NAME <exe> DIR <tests folder> LIBS <libs...> [LABELS <labels...>])
# Builds every *Test.cpp of a tests/ folder into one GoogleTest program and registers its tests with CTest.
function(debrix_add_tests)
    cmake_parse_arguments(ARG "" "NAME;DIR" "LIBS;LABELS" ${ARGN})
    file(GLOB test_sources CONFIGURE_DEPENDS ${ARG_DIR}/*Test.cpp ${ARG_DIR}/*Fakes.cpp ${ARG_DIR}/*Support.cpp)
    if(NOT test_sources)
        return()
    endif()
    add_executable(${ARG_NAME} ${test_sources})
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
endfunction()
