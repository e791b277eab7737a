#!/usr/bin/env bash
# Installs the Debian packages Ligovka builds and runs with, when they are missing.
# Sourced by run.sh and test.sh.

LIGOVKA_PACKAGES=(
  g++ make cmake pkg-config ccache
  ninja-build lld # test.sh's builds: a finer schedule over the cores, and a faster linker
  qt6-base-dev qt6-translations-l10n libgl1-mesa-dev
  qt6-svg-dev qt6-charts-dev libqt6opengl6-dev # chart files (SVG) and the charts of "Štatistiky"
  libsqlcipher-dev libssl-dev sqlcipher
  libxlsxwriter-dev # the .xlsx export
  libpq-dev # the league on a PostgreSQL server
  libcurl4-openssl-dev libsecret-1-dev # publishing the web site (SFTP, FTPS) and its password in the keyring
  openssh-server vsftpd # throwaway hosts for the tests of publishing
  postgresql # a throwaway server for the tests of the server store
  python3-openpyxl # reads the exported .xlsx back in the tests
  python3-html5lib # parses the HTML of the bracket strictly in the tests
  libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core qt6-qpa-plugins
  librsvg2-bin # renders the icon's PNG sizes
  dpkg-dev file lintian desktop-file-utils appstream # make and check the Debian package
  xvfb xauth xdotool # start the installed program as a user would
  poppler-utils # pdftotext for the tests of the PDF outputs
  clang libfuzzer-14-dev # the tests' build (test.sh) and the fuzz targets
  python3-html5lib python3-icalendar khal # the site's pages parsed strictly, its calendars read and imported
  chromium nodejs # the site in a real browser, with axe-core
)
# Debian's nodejs leaves npm to a package of its own; another build of nodejs brings it along.
command -v npm >/dev/null 2>&1 || LIGOVKA_PACKAGES+=(npm)

# axe-core and puppeteer-core (which drives the system's Chromium, it downloads no browser of its
# own) from the npm registry, into a folder of the build, for the site's browser check alone.
ligovka_site_check_modules() {
  local dir=$1
  [ -f "$dir/node_modules/axe-core/axe.min.js" ] && [ -d "$dir/node_modules/puppeteer-core" ] && return 0
  mkdir -p "$dir" &&
    npm install --prefix "$dir" --no-audit --no-fund --no-save axe-core@4.14.1 puppeteer-core@24.43.1
}

ligovka_install_deps() {
  local missing=()
  local p
  for p in "${LIGOVKA_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Inštalujem chýbajúce balíky: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "Chýbajú balíky ${missing[*]} a nie som root ani nemám sudo." >&2
      return 1
    fi
  fi
  $sudo apt-get update -q || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}
