#!/usr/bin/env bash
# The whole window moving many small files beside lftp, on pyftpdlib and vsftpd on 127.0.0.1: the
# program, under a virtual X server with openbox, downloads 1,000 and 2,500 files selected in the
# remote list and a folder of 2,500 files, uploads the same from the local list, and deletes a
# folder of 2,500 files; lftp does the same (mget, mirror, mput, mirror -R, rm -r) in turns with
# it. Every run is checked byte for byte. bench/window_transfers.py says what is printed.
# Usage: bench/window_transfers.sh <plain build folder> [runs (3)] [case...]
set -euo pipefail
build=$(realpath "$1")
runs=${2:-3}
shift $(($# < 2 ? $# : 2))
here=$(dirname "$(realpath "$0")")
status=0
for server in pyftpdlib vsftpd; do
    work=$(mktemp -d)
    cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
openbox >/dev/null 2>&1 &
wm=\$!
sleep 0.5
/usr/bin/python3 "$here/window_transfers.py" "$build" "$work" "$runs" "$server" $*
code=\$?
kill \$wm
exit \$code
INNER
    chmod +x "$work/run.sh"
    xvfb-run -a -s "-screen 0 1280x900x24" "$work/run.sh" || status=1
    rm -rf "$work"
done
exit $status
