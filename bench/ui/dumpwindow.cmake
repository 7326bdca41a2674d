# A 64 KB DUMP typed into Debrix51's command box (offscreen, simulated 8051) against the same DUMP
# played by dbrplay.
if(DEBRIX_BUILD_UI)
    add_executable(dumpwindow_bench ${CMAKE_CURRENT_LIST_DIR}/DumpWindowBench.cpp ${CMAKE_CURRENT_LIST_DIR}/../ChildProcess.cpp)
    target_link_libraries(dumpwindow_bench PRIVATE debrix front51_engine Qt6::Test benchmark::benchmark)
    target_compile_definitions(dumpwindow_bench PRIVATE DEBRIX_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    add_dependencies(dumpwindow_bench Debrix51 dbrplay)
endif()
