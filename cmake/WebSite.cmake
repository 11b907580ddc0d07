# After the web page links: the page's other files and the music go beside it in the site.
#   cmake -DASSETS=<build>/assets -DSITE=<site> -DPAGE=<page sources> -P WebSite.cmake
file(COPY ${PAGE}/index.html ${PAGE}/page.js ${PAGE}/audio-worklet.js DESTINATION ${SITE})
file(GLOB music ${ASSETS}/sounds/*_music.ogg)
file(REMOVE_RECURSE ${SITE}/music)
file(MAKE_DIRECTORY ${SITE}/music)
set(names "")
foreach(f ${music})
  get_filename_component(name ${f} NAME)
  file(COPY ${f} DESTINATION ${SITE}/music)
  list(APPEND names "\"${name}\"")
endforeach()
list(JOIN names ", " names)
file(WRITE ${SITE}/music/list.json "[${names}]\n")
