# dbrplay as a program: a long command file of cheap commands played to a file, timed by the
# program's own CPU time.
add_executable(dbrplay_bench ${CMAKE_CURRENT_LIST_DIR}/DbrPlayBench.cpp ${CMAKE_CURRENT_LIST_DIR}/ChildProcess.cpp)
target_link_libraries(dbrplay_bench PRIVATE platform benchmark::benchmark)
target_compile_definitions(dbrplay_bench PRIVATE DEBRIX_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
add_dependencies(dbrplay_bench dbrplay)
