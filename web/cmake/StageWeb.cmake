# Joins the map page files: Leaflet, the TopoJSON reader and the Natural Earth countries ahead of our
# sources in map.js, Leaflet's style sheet ahead of ours in map.css. Bytes pass through unchanged.
# The countries are the 1:110m set: with 1:50m the page took about three times as long to be ready,
# and the offline map only shows while no tiles can be fetched.
foreach(dep leaflet/dist/leaflet.js leaflet/dist/leaflet.css topojson-client/dist/topojson-client.min.js
            world-atlas/countries-110m.json)
  if(NOT EXISTS ${MODULES}/${dep})
    message(FATAL_ERROR "Map page: ${MODULES}/${dep} is missing; run scripts/setup (npm ci in web/).")
  endif()
endforeach()

file(MAKE_DIRECTORY ${OUT})

function(append_file target path)
  file(READ ${path} _text)
  file(APPEND ${target} "${_text}\n")
endfunction()

set(js ${OUT}/map.js.tmp)
file(WRITE ${js} "")
append_file(${js} ${MODULES}/leaflet/dist/leaflet.js)
append_file(${js} ${MODULES}/topojson-client/dist/topojson-client.min.js)
file(APPEND ${js} "var VANTREL_WORLD_TOPO = ")
append_file(${js} ${MODULES}/world-atlas/countries-110m.json)
file(APPEND ${js} ";\n")
foreach(src IN LISTS SOURCES)
  append_file(${js} ${src})
endforeach()
append_file(${js} ${WEB_DIR}/map.js)
file(RENAME ${js} ${OUT}/map.js)

set(css ${OUT}/map.css.tmp)
file(WRITE ${css} "")
append_file(${css} ${MODULES}/leaflet/dist/leaflet.css)
append_file(${css} ${WEB_DIR}/map.css)
file(RENAME ${css} ${OUT}/map.css)

configure_file(${WEB_DIR}/map.html ${OUT}/map.html COPYONLY)
configure_file(${WEB_DIR}/map-lido.css ${OUT}/map-lido.css COPYONLY)
