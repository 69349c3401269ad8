add_executable(tvo_bsdl_bench ${CMAKE_CURRENT_LIST_DIR}/BsdlBench.cpp)
target_link_libraries(tvo_bsdl_bench PRIVATE tvo_plugin tvo_bsdl_tool benchmark::benchmark)
target_compile_definitions(tvo_bsdl_bench PRIVATE TVO_SHARED_DIR="${TVO_SHARED_DIR}")
