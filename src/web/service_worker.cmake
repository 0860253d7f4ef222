# Writes the page's service worker: cmake -DPAGE_DIR=... -DTEMPLATE=... -DVERSION=... -P this.
# The cache's name is the version and a digest of the page's files, so each build has its own.
set(files index.html tessary.js tessary.wasm tessary.svg tessary-192.png tessary-512.png
          manifest.webmanifest search_workers.js search-worker.js tessary-search.js
          tessary-search.wasm)
set(contents "")
set(list "\"./\"")
foreach(file IN LISTS files)
  file(SHA256 ${PAGE_DIR}/${file} digest)
  string(APPEND contents ${digest})
  string(APPEND list ", \"${file}\"")
endforeach()
string(SHA256 digest "${contents}")
string(SUBSTRING ${digest} 0 12 digest)
set(TESSARY_PAGE_VERSION "${VERSION}-${digest}")
set(TESSARY_PAGE_FILES "${list}")
configure_file(${TEMPLATE} ${PAGE_DIR}/service-worker.js @ONLY)
