# Plug-in libraries for the interface loader tests, in a folder of their own (not bin/, where the
# debugger would offer them):
#   DComTestGood     stamped with the suite's version, lists and makes interfaces
#   DComTestNoMake   stamped, lists but lacks MakeDComm2
#   DComTestOther    stamped with another minor version: must never be loaded
#   DComTestUnstamped  no version stamp at all: must never be loaded
if(TARGET debugger_target_tests)
    set(test_dcomm_dir ${CMAKE_BINARY_DIR}/test-dcomm-plugins)
    set(test_dcomm_plugins DComTestGood DComTestNoMake DComTestOther DComTestUnstamped)
    foreach(name IN LISTS test_dcomm_plugins)
        # Target names of their own: the platform tests have plug-in targets named alike.
        set(plugin dcomm_test_${name})
        add_library(${plugin} MODULE ${CMAKE_CURRENT_LIST_DIR}/TestDCommPlugin.cpp)
        set_target_properties(${plugin} PROPERTIES
            OUTPUT_NAME ${name}
            PREFIX ""
            SUFFIX ".so"
            LIBRARY_OUTPUT_DIRECTORY ${test_dcomm_dir}
            BUILD_RPATH ${CMAKE_BINARY_DIR}/bin
            CXX_VISIBILITY_PRESET hidden)
        target_link_libraries(${plugin} PRIVATE debrix_engine)
        target_compile_definitions(${plugin} PRIVATE TEST_PLUGIN_NAME="${name}")
        if(NOT name STREQUAL "DComTestNoMake")
            target_compile_definitions(${plugin} PRIVATE TEST_PLUGIN_HAS_MAKE)
        endif()
        add_dependencies(debugger_target_tests ${plugin})
    endforeach()
    math(EXPR other_minor "${DEBRIX_VERSION_MINOR} + 1")
    set(other_version ${DEBRIX_VERSION_MAJOR}.${other_minor}.${DEBRIX_VERSION_PATCH})
    debrix_stamp_binary(dcomm_test_DComTestGood)
    debrix_stamp_binary(dcomm_test_DComTestNoMake)
    debrix_stamp_binary(dcomm_test_DComTestOther VERSION ${other_version})
    target_compile_definitions(debugger_target_tests PRIVATE
        DEBRIX_TEST_DCOMM_DIR="${test_dcomm_dir}"
        DEBRIX_TEST_DCOMM_OTHER_VERSION="${other_version}")
endif()
