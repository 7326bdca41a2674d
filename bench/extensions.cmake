# Extension programs and help: expanding program lines, running a program and waiting for it, and
# writing the help forwarding page.
add_executable(extensions_bench ${CMAKE_CURRENT_LIST_DIR}/ExtensionsBench.cpp)
target_link_libraries(extensions_bench PRIVATE debrix_engine benchmark::benchmark)
