#!/bin/sh
# Starts Mapvale. The program reads its pictures, sounds and item list from the folder that
# holds its executable, so it lives with them in lib/mapvale beside this launcher's folder.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/mapvale/mapvale" "$@"
