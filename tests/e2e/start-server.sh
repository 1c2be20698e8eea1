# Sourced by the e2e runners: start_server SERVER WORK CONTENT starts the reference server on a
# free loopback port serving CONTENT (text-message codes fixed to 246810, database and log in
# WORK), stops it when the runner exits, signs up the development account "kid" and sets $base.
start_server() {
  local server=$1 work=$2 content=$3 code
  "$server" --listen 127.0.0.1:0 --db "$work/server.db" --content "$content" --dev --dev-code 246810 >"$work/server.log" 2>&1 &
  spid=$!
  trap 'kill $spid 2>/dev/null; wait $spid 2>/dev/null' EXIT
  base=
  for _ in $(seq 100); do
    base=$(grep -o 'http://127.0.0.1:[0-9]*' "$work/server.log" | head -n1)
    [ -n "$base" ] && break
    sleep 0.05
  done
  [ -n "$base" ] || { echo "server did not start"; cat "$work/server.log"; exit 1; }
  code=$(curl -sf "$base/dev/wxcode?account=kid") || { echo "no dev code"; exit 1; }
  curl -sf "$base/mp/auth?code=$code" >/dev/null || { echo "sign-up failed"; exit 1; }
}
