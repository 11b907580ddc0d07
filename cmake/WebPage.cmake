# The web page, built into LB_SITE_DIR (build-web/ by default), which holds nothing but the
# site and can be put on any static web host as it is:
#   index.html, index.js, index.wasm   the page and the game
#   index.data                         art, levels, fonts and effects, fetched before the menu
#   music/*.ogg, music/list.json       the music, fetched once the menu is up
#   page.js, audio-worklet.js          the page around the game, the sound output's worklet
set(LB_SITE_DIR "${PROJECT_SOURCE_DIR}/build-web" CACHE PATH "Where the web page is built")
set(page_src ${PROJECT_SOURCE_DIR}/src/Runtime/Backends/Web/page)
set(assets_out ${PROJECT_BINARY_DIR}/assets)

add_executable(ladybug-bay-web ${PROJECT_SOURCE_DIR}/src/WebEntryPoint.cpp)
target_link_libraries(ladybug-bay-web PRIVATE lb_game lb_rt_web)
set_target_properties(ladybug-bay-web PROPERTIES OUTPUT_NAME index SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${LB_SITE_DIR})
set(exports _main _lb_web_pointer _lb_web_key _lb_web_set_active _lb_web_state _lb_web_frame_log _lb_web_sounds_arrived _lb_web_run_until _lb_web_time_frames _lb_web_audio_pump)
string(REPLACE ";" "," exports "${exports}")
target_link_options(ladybug-bay-web PRIVATE
  "SHELL:--preload-file ${assets_out}@/assets"
  # The build's own files beside the assets, and the music, which the page fetches later.
  "SHELL:--exclude-file *CMakeFiles*"
  "SHELL:--exclude-file *cmake_install.cmake"
  "SHELL:--exclude-file *sounds.txt"
  "SHELL:--exclude-file *_music.ogg"
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sEXPORTED_FUNCTIONS=${exports}
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,ccall,addRunDependency,removeRunDependency,HEAPU8,HEAPF64)
set_property(TARGET ladybug-bay-web APPEND PROPERTY LINK_DEPENDS
  ${page_src}/index.html ${page_src}/page.js ${assets_out}/sounds/sounds.txt)
add_dependencies(ladybug-bay-web lb_assets)

add_custom_command(TARGET ladybug-bay-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DASSETS=${assets_out} -DSITE=${LB_SITE_DIR} -DPAGE=${page_src}
          -P ${PROJECT_SOURCE_DIR}/cmake/WebSite.cmake
  VERBATIM)
