# Program-file loading: a 64 KB Intel hex image, beside srec_cat converting the same file.
add_executable(loaders_bench ${CMAKE_CURRENT_LIST_DIR}/LoadersBench.cpp ${CMAKE_CURRENT_LIST_DIR}/ChildProcess.cpp)
target_link_libraries(loaders_bench PRIVATE platform debrix_engine benchmark::benchmark)
