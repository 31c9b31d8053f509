#!/usr/bin/env bash
# Makes doc/card.png, the kneeboard card the README shows, with the program
# itself: a route of three airports imported from a frequency list in the
# OurAirports layout, two channels typed by hand, sorted by comment, put on
# a kneeboard card named from airport data kept as an update keeps it, and
# the PDF rendered with pdftoppm (poppler-utils). The frequencies are an
# example, not for navigation.
#
#   tools/card_picture.sh [BUILD_DIR]
set -eu

BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kt4820-card.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

KEPT="$WORK/data/kt4820/airports"
mkdir -p "$KEPT"
cat >"$KEPT/airports.csv" <<'CSV'
"id","ident","type","name","latitude_deg","longitude_deg","elevation_ft","continent","iso_country","iso_region","municipality","scheduled_service","gps_code","iata_code","local_code","home_link","wikipedia_link","keywords"
3841,"KPAO","small_airport","Palo Alto Airport",37.461102,-122.115097,4,"NA","US","US-CA","Palo Alto","no","KPAO","PAO","PAO",,,
3857,"KSQL","small_airport","San Carlos Airport",37.511902,-122.249001,5,"NA","US","US-CA","San Carlos","no","KSQL","SQL","SQL",,,
5001,"KOAK","large_airport","Metropolitan Oakland International Airport",37.721298,-122.221001,9,"NA","US","US-CA","Oakland","yes","KOAK","OAK","OAK",,,
CSV
cat >"$KEPT/airport-frequencies.csv" <<'CSV'
"id","airport_ref","airport_ident","type","description","frequency_mhz"
1,3841,"KPAO","ATIS","PALO ALTO ATIS",135.275
2,3841,"KPAO","GND","PALO ALTO GROUND",125
3,3841,"KPAO","TWR","PALO ALTO TOWER",118.6
4,3857,"KSQL","AWOS","AWOS",125.9
5,3857,"KSQL","GND","SAN CARLOS GROUND",121.6
6,3857,"KSQL","TWR","SAN CARLOS TOWER",119
7,5001,"KOAK","ATIS","OAKLAND ATIS",128.5
8,5001,"KOAK","CLD","CLEARANCE DELIVERY",119.55
9,5001,"KOAK","GND","OAKLAND GROUND NORTH",121.75
10,5001,"KOAK","TWR","OAKLAND TOWER NORTH",127.2
11,5001,"KOAK","TWR","OAKLAND TOWER SOUTH",118.3
CSV
cat >"$WORK/by-hand.csv" <<'CSV'
channel,frequency,comment,lockout
1,121.500,GUARD,L
13,135.650,NORCAL,
14,WX 1,,
CSV
cp "$BUILD/Air_usa.INI" "$WORK/route.RVX"
export XDG_DATA_HOME="$WORK/data"
"$BUILD/kt4820" --import "$KEPT/airport-frequencies.csv" --into "$WORK/route.RVX" \
    --airport KPAO --airport KSQL --airport KOAK --service ATIS,AWOS,CLD,GND,TWR
"$BUILD/kt4820" --import "$WORK/by-hand.csv" --into "$WORK/route.RVX" --sort comment
"$BUILD/kt4820" --card "$WORK/route.RVX" --output "$WORK/card.pdf" --paper kneeboard \
    --title "KPAO - KSQL - KOAK"
pdftoppm -png -r 90 -singlefile "$WORK/card.pdf" "$SOURCE/doc/card"
echo "card_picture: wrote $SOURCE/doc/card.png"
