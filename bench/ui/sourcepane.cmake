# The source pane: opening and scrolling a 100,000-line source file, and the pane's share of the
# refresh after each source-line step (offscreen).
if(DEBRIX_BUILD_UI)
    add_executable(sourcepane_bench ${CMAKE_CURRENT_LIST_DIR}/SourcePaneBench.cpp)
    target_link_libraries(sourcepane_bench PRIVATE debrix front51_engine benchmark::benchmark)
endif()
