# The clip reader on its own, with Qt Gui and no Widgets: the window links it, and so does its
# fuzzer in the fuzzing build, which builds no window.
add_library(tw_avi_clip STATIC "${CMAKE_CURRENT_LIST_DIR}/AviClip.cpp")
target_include_directories(tw_avi_clip PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(tw_avi_clip PUBLIC tw_engine tw_platform Qt6::Gui)
