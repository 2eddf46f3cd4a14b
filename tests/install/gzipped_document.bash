# Sourced by the install tests, which define fail(): the checks Debian makes of a gzipped manual
# page or changelog.

# gzipped_document_ok GZIPPED PLAIN: GZIPPED is PLAIN as `gzip -9n` writes it.
gzipped_document_ok() {
    local header
    header=$(od -An -tx1 -N10 "$1" | tr -d ' \n')
    # Magic, deflate, no flags (so no file name), time 0, extra flags 2 (best compression), Unix.
    [ "$header" = 1f8b0800000000000203 ] || fail "$1: not as gzip -9n writes it (header $header)"
    gzip -dc "$1" | cmp -s - "$2" || fail "$1 does not unpack to $2"
}
