# Shared by ./run and ./test: installs the Debian packages the build needs (only the
# missing ones) and builds one configuration. Source it; do not run it.

TARSEL_PACKAGES=(g++ cmake ninja-build pkg-config libreadline-dev libgtest-dev libgmock-dev libbenchmark-dev
                 qt6-base-dev qt6-wayland libasound2-dev clang libclang-rt-14-dev)

tarsel_install_packages() {
    local missing=()
    for package in "${TARSEL_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# tarsel_build DIR [cmake options...]: everything, or only TARSEL_BUILD_TARGET when it is set.
tarsel_build() {
    local dir="$1"
    shift
    cmake -S "$TARSEL_ROOT" -B "$TARSEL_ROOT/$dir" -G Ninja "$@" >/dev/null
    cmake --build "$TARSEL_ROOT/$dir" ${TARSEL_BUILD_TARGET:+--target "$TARSEL_BUILD_TARGET"}
}
