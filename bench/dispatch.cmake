# Command dispatch: playing a long command file headless.
add_executable(dispatch_bench ${CMAKE_CURRENT_LIST_DIR}/DispatchBench.cpp)
target_link_libraries(dispatch_bench PRIVATE debrix_engine benchmark::benchmark)
