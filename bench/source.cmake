# Source manager and source-line store: line table lookups and building the source pane's text.
add_executable(source_bench ${CMAKE_CURRENT_LIST_DIR}/SourceBench.cpp)
target_link_libraries(source_bench PRIVATE debrix_engine benchmark::benchmark)
