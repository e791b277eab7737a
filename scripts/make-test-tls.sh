#!/usr/bin/env bash
# Makes the certificates of the tests' throwaway servers in FOLDER: two authorities (ca, the one
# that signs the server; other, a stranger) and server.crt/server.key for localhost and 127.0.0.1.
#
#   scripts/make-test-tls.sh FOLDER
set -euo pipefail
tls=$1
mkdir -p "$tls"
for ca in ca other; do
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Ligovka test $ca" \
    -keyout "$tls/$ca.key" -out "$tls/$ca.crt" 2>/dev/null
done
openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" -keyout "$tls/server.key" -out "$tls/server.csr" 2>/dev/null
printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\n' >"$tls/ext"
openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.crt" -CAkey "$tls/ca.key" -CAcreateserial -days 2 \
  -extfile "$tls/ext" -out "$tls/server.crt" 2>/dev/null
chmod 644 "$tls/ca.crt" "$tls/other.crt"
