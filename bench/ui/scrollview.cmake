# The text pane: painting a full view and scrolling a large store line by line (offscreen).
if(DEBRIX_BUILD_UI)
    add_executable(scrollview_bench ${CMAKE_CURRENT_LIST_DIR}/ScrollViewBench.cpp)
    target_link_libraries(scrollview_bench PRIVATE debrix benchmark::benchmark)
endif()
