# Sourced by the tests that need a display: start_xvfb [WxH] starts Xvfb (1024x768 unless
# told) on the first free display from :93 up, exports DISPLAY and sets xvfb_pid (the caller's
# cleanup ends it).
start_xvfb() {
  xvfb_pid=''
  local n size=${1:-1024x768}
  for n in $(seq 93 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
    if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      export DISPLAY=":$n"
      return 0
    fi
    xvfb_pid=''
  done
  echo "no Xvfb display could be started"
  return 1
}
