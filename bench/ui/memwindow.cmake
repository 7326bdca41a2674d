# The memory window over the simulated 8051 running flat out: the simulator's speed with and without
# the window on timed refresh, and how long a key press waits to be handled (offscreen).
if(DEBRIX_BUILD_UI)
    set(memwindow_bench_program "${CMAKE_CURRENT_BINARY_DIR}/sim51/crc32.ihx")
    add_executable(memwindow_bench ${CMAKE_CURRENT_LIST_DIR}/MemWindowBench.cpp)
    target_link_libraries(memwindow_bench PRIVATE debrix front51_engine benchmark::benchmark)
    target_compile_definitions(memwindow_bench PRIVATE MEMWINDOW_BENCH_PROGRAM="${memwindow_bench_program}")
    if(TARGET sim51_bench_program)
        add_dependencies(memwindow_bench sim51_bench_program)
    endif()
endif()
