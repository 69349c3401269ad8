add_executable(tvo_flow_bench ${CMAKE_CURRENT_LIST_DIR}/FlowBench.cpp)
target_link_libraries(tvo_flow_bench PRIVATE tvo_plugin benchmark::benchmark)
target_compile_definitions(tvo_flow_bench PRIVATE TVO_STANDIN_TOOL="$<TARGET_FILE:tvo_standin_tool>")
add_dependencies(tvo_flow_bench tvo_standin_tool)
