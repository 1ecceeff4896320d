# Sourced by the scripts: installs the Debian packages that are missing.
# Usage: chorda_install_packages pkg...
chorda_install_packages() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# acl: the file tests set an ACL entry with setfacl.
CHORDA_BUILD_PACKAGES=(qtbase5-dev qtbase5-dev-tools libqwt-qt5-dev libdtl-dev cmake g++ make
  xvfb xauth fonts-dejavu-core fonts-liberation acl)

# Only scripts/bench needs these.
CHORDA_BENCH_PACKAGES=(libbenchmark-dev)
