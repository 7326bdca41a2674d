# Converter throughput on a large generated debug file.
add_executable(cdbconv_bench ${CMAKE_CURRENT_LIST_DIR}/CdbConvBench.cpp)
target_link_libraries(cdbconv_bench PRIVATE cdbconv_engine benchmark::benchmark)
