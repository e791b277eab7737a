#!/usr/bin/env bash
# Runs a command beside two throwaway web hosts on 127.0.0.1, removed again at the end, also
# when the command fails or is interrupted: an OpenSSH server speaking SFTP (its own host key, a
# user key, a high port, not as root) and vsftpd with explicit TLS (a certificate of a test
# authority made here; anonymous logins that may write into one folder).
#
#   scripts/with-hosts.sh COMMAND [ARG...]
#
# The command sees:
#   LIGOVKA_TEST_SFTP          sftp://user@127.0.0.1:port/folder of the site
#   LIGOVKA_TEST_SFTP_ROOT     that folder on this computer
#   LIGOVKA_TEST_SSH_KEY       the user's private key (id_ed25519) the server lets in
#   LIGOVKA_TEST_SSH_HOSTKEY   the server's public host key, LIGOVKA_TEST_SSH_OTHERKEY one of another host
#   LIGOVKA_TEST_FTPS          ftps://anonymous@127.0.0.1:port/folder of the site
#   LIGOVKA_TEST_FTPS_ROOT     that folder on this computer
#   LIGOVKA_TEST_FTPS_CA, LIGOVKA_TEST_FTPS_OTHER_CA   the authority that signed the server, and one that did not
set -euo pipefail

sshd=/usr/sbin/sshd
vsftpd=/usr/sbin/vsftpd
for b in "$sshd" "$vsftpd"; do
  if [ ! -x "$b" ]; then
    echo "Chýba $b (balíky openssh-server a vsftpd)." >&2
    exit 1
  fi
done

root=$(mktemp -d /tmp/ligovka-hosts.XXXXXX)
chmod 755 "$root"
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
wait_port() { # port log
  python3 - "$1" <<'PY' || { echo "Server na porte $1 sa nespustil:" >&2; cat "$2" >&2; exit 1; }
import socket, sys, time
for _ in range(200):
    try:
        socket.create_connection(("127.0.0.1", int(sys.argv[1])), 0.2).close()
        sys.exit(0)
    except OSError:
        time.sleep(0.05)
sys.exit(1)
PY
}

# The SFTP server runs as an ordinary user and lets in only that user, with the key made here.
# PAM stays on: without it sshd takes the "*" of nobody's password for a locked account.
if [ "$(id -u)" -eq 0 ]; then sshuser=nobody; else sshuser=$(id -un); fi
ssh="$root/ssh"
mkdir -p "$ssh" "$root/sftp/site"
ssh-keygen -q -t ed25519 -N '' -C 'ligovka test host' -f "$ssh/host" >/dev/null
ssh-keygen -q -t ed25519 -N '' -C 'ligovka other host' -f "$ssh/other" >/dev/null
ssh-keygen -q -t ed25519 -N '' -C 'ligovka test user' -f "$ssh/id_ed25519" >/dev/null
cp "$ssh/id_ed25519.pub" "$ssh/authorized_keys"
sshport=$(free_port)
cat >"$ssh/sshd_config" <<CFG
ListenAddress 127.0.0.1
Port $sshport
HostKey $ssh/host
PidFile $ssh/sshd.pid
AuthorizedKeysFile $ssh/authorized_keys
StrictModes no
UsePAM yes
PrintMotd no
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin no
AllowUsers $sshuser
Subsystem sftp internal-sftp
ForceCommand internal-sftp
CFG
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$ssh" "$root/sftp"
  runuser -u nobody -- "$sshd" -D -e -f "$ssh/sshd_config" 2>"$root/sshd.log" &
else
  "$sshd" -D -e -f "$ssh/sshd_config" 2>"$root/sshd.log" &
fi
pids+=($!)
wait_port "$sshport" "$root/sshd.log"

# vsftpd wants root for its logins and its chroot; the anonymous user writes into www/ only.
tls="$root/tls"
"$(dirname "$0")/make-test-tls.sh" "$tls"
ftp="$root/ftp"
mkdir -p "$ftp/www" "$root/empty"
ftpport=$(free_port)
if [ "$(id -u)" -eq 0 ]; then
  # Debian's vsftpd package makes the user "ftp" anonymous logins run as.
  chown ftp "$ftp/www"
  privileged="ftp_username=ftp"
else
  privileged="run_as_launching_user=YES"
fi
cat >"$root/vsftpd.conf" <<CFG
listen=YES
listen_address=127.0.0.1
listen_port=$ftpport
background=NO
anonymous_enable=YES
local_enable=NO
anon_root=$ftp
no_anon_password=NO
write_enable=YES
anon_upload_enable=YES
anon_mkdir_write_enable=YES
anon_other_write_enable=YES
anon_world_readable_only=NO
anon_umask=022
$privileged
secure_chroot_dir=$root/empty
seccomp_sandbox=NO
isolate=NO
isolate_network=NO
ssl_enable=YES
allow_anon_ssl=YES
force_anon_logins_ssl=YES
force_anon_data_ssl=YES
rsa_cert_file=$tls/server.crt
rsa_private_key_file=$tls/server.key
pasv_address=127.0.0.1
vsftpd_log_file=$root/vsftpd.log
xferlog_enable=NO
CFG
"$vsftpd" "$root/vsftpd.conf" 2>"$root/vsftpd.err" &
pids+=($!)
wait_port "$ftpport" "$root/vsftpd.err"

export LIGOVKA_TEST_SFTP="sftp://$sshuser@127.0.0.1:$sshport$root/sftp/site"
export LIGOVKA_TEST_SFTP_ROOT="$root/sftp/site"
export LIGOVKA_TEST_SSH_KEY="$ssh/id_ed25519"
export LIGOVKA_TEST_SSH_HOSTKEY="$ssh/host.pub" LIGOVKA_TEST_SSH_OTHERKEY="$ssh/other.pub"
export LIGOVKA_TEST_FTPS="ftps://anonymous@127.0.0.1:$ftpport/www"
export LIGOVKA_TEST_FTPS_ROOT="$ftp/www"
export LIGOVKA_TEST_FTPS_CA="$tls/ca.crt" LIGOVKA_TEST_FTPS_OTHER_CA="$tls/other.crt"
status=0
"$@" || status=$?
exit $status
