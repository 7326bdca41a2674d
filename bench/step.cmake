# Run control: source steps and breakpoint stops on the simulated 8051, played as the headless runner plays them.
add_executable(step_bench ${CMAKE_CURRENT_LIST_DIR}/StepBench.cpp)
target_link_libraries(step_bench PRIVATE debrix_engine front51_engine benchmark::benchmark)
