# Writes the page's service worker: cmake -DPAGE_DIR=... -DTEMPLATE=... -DVERSION=... -P this.
# The files below are the ones the worker keeps offline, each with its digest; the cache's name
# is the version and a digest of them all, so each build has its own. A file the page loads
# (a script, a module, an icon) is one line here.
set(files
  index.html
  tessary.js
  tessary.wasm
  tessary.svg
  tessary-192.png
  tessary-512.png
  manifest.webmanifest
  search_workers.js
  search-worker.js
  tessary-search.js
  tessary-search.wasm
)
set(contents "")
set(list "")
foreach(file IN LISTS files)
  file(SHA256 ${PAGE_DIR}/${file} digest)
  string(APPEND contents ${digest})
  if(file STREQUAL "index.html")
    string(APPEND list "\n  \"./\": \"${digest}\",")
  endif()
  string(APPEND list "\n  \"${file}\": \"${digest}\",")
endforeach()
string(SHA256 digest "${contents}")
string(SUBSTRING ${digest} 0 12 digest)
set(TESSARY_PAGE_VERSION "${VERSION}-${digest}")
set(TESSARY_PAGE_FILES "${list}\n")
configure_file(${TEMPLATE} ${PAGE_DIR}/service-worker.js @ONLY)
