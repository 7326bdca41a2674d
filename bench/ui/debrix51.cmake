# Debrix51: start-up as a process and in process, and the command bar while the 8051 runs (offscreen).
if(DEBRIX_BUILD_UI)
    add_executable(debrix51_bench ${CMAKE_CURRENT_LIST_DIR}/Debrix51Bench.cpp ${CMAKE_CURRENT_LIST_DIR}/../ChildProcess.cpp)
    target_link_libraries(debrix51_bench PRIVATE debrix front51_engine Qt6::Test benchmark::benchmark)
    target_compile_definitions(debrix51_bench PRIVATE DEBRIX_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
        DEBRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_dependencies(debrix51_bench Debrix51 CDB2DBR dbrplay)
endif()
