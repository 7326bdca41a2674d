# Watch pane refresh on the simulated 8051: 1,000 watch items (an opened array) re-read after a step.
add_executable(watch_bench ${CMAKE_CURRENT_SOURCE_DIR}/WatchBench.cpp)
target_link_libraries(watch_bench PRIVATE front51_engine benchmark::benchmark)
