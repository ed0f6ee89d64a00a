#!/usr/bin/env python3
"""Writes the small flights folder the report tests read (flights/): four flights with logbook lines,
summaries and telemetry files in the formats the companion writes, one of them with hostile texts,
plus one summary whose telemetry file is gone. Run it again after changing it; the output is fixed."""
import json, math, os, datetime

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "flights")
TEL_HEADER = "time;phase;lat;lon;alt_ft;agl_ft;gs_kt;ias_kt;vs_fpm;g;pitch;bank;wind_dir;wind_kt;fuel_lbs;gear;flaps"
LOG_HEADER = ("date_vol;flight_key;flight_number;departure_icao;departure_country;arrival_icao;arrival_country;"
              "takeoff_local;takeoff_estimated;landing_local;flight_time;flight_seconds;distance_nm;landing_fpm;"
              "landing_score;runway;ground_speed_touchdown;g_force_touchdown;pitch_touchdown;bank_touchdown;"
              "wind_direction;wind_speed;crosswind;approach_stable_1000;approach_stable_500;global_score;"
              "fuel_used_lbs;aircraft;approach_score_1000;approach_vs_1000;approach_ias_1000;approach_bank_1000;"
              "approach_gear_1000;approach_flaps_1000;approach_score_500;approach_vs_500;approach_ias_500;"
              "approach_bank_500;approach_gear_500;approach_flaps_500;approach_score_final;passengers;freight_kg;"
              "payload_kg;passengers_estimated;fuel_used_kg;fuel_kg_per_nm;fuel_cost_eur")


def q(s):
    return '"' + s.replace('"', '""') + '"'


def g(v):
    return ("%.15g" % v) if v != int(v) else str(int(v))


def telemetry(start, a, b, elev_a, elev_b, cruise, gear_up_at_1000=False):
    """A believable flight: parking, taxi, takeoff, climb, cruise, descent, approach to touchdown."""
    segs = [("PARKING", 4), ("TAXI", 10), ("TAKEOFF_ROLL", 5), ("INITIAL_CLIMB", 8), ("CLIMB", 26),
            ("CRUISE", 40), ("DESCENT", 26), ("APPROACH", 26)]
    n = sum(c for _, c in segs)
    rows, i, fuel = [], 0, 9000.0
    for phase, count in segs:
        for k in range(count):
            f = i / (n - 1)
            lat = a[0] + (b[0] - a[0]) * f
            lon = a[1] + (b[1] - a[1]) * f
            ground = elev_a + (elev_b - elev_a) * f
            gear, flaps, bank, vs, ias = 1, 0, 0.0, 0.0, 0.0
            if phase == "PARKING":
                agl, gs = 0, 0
            elif phase == "TAXI":
                agl, gs, ias = 0, 14 + k % 3, 12
            elif phase == "TAKEOFF_ROLL":
                agl, gs, ias, flaps = 0, 40 + 25 * k, 38 + 25 * k, 2
            elif phase == "INITIAL_CLIMB":
                agl, gs, ias, vs, flaps = 150 + 260 * k, 160, 155, 2100, 1
                gear = 1 if k < 2 else 0
            elif phase == "CLIMB":
                agl, gs, ias, vs, gear = 2300 + k * 1250, 290, 250 + k * 2, 1800, 0
            elif phase == "CRUISE":
                agl, gs, ias, vs, gear, bank = cruise - ground, 450, 280, 0, 0, (8 if k == 20 else 0)
            elif phase == "DESCENT":
                agl, gs, ias, vs, gear = max(2600, cruise - ground - k * 1400), 340, 270, -1800, 0
            else:
                agl = 2500 - 100 * k
                gs, ias, vs, bank, flaps = 150, 140, -700, 5 if k < 16 else 3, 3
                gear = 0 if (gear_up_at_1000 and agl >= 900) else (1 if agl < 2000 else 0)
                if k == count - 1:
                    agl, vs = 0, -250
            t = (start + datetime.timedelta(seconds=i)).strftime("%Y-%m-%d %H:%M:%S")
            g_load = 1.0 + (0.18 if phase == "APPROACH" and k == count - 1 else 0.02 * math.sin(i))
            fuel -= 4.5 if phase != "PARKING" else 0
            rows.append(";".join([t, phase, g(round(lat, 6)), g(round(lon, 6)), g(round(ground + agl)), g(agl), g(gs),
                                  g(ias), g(vs), g(round(g_load, 3)), "2.5", g(bank), "270", "12", g(round(fuel, 1)),
                                  str(gear), str(flaps)]))
            i += 1
    return rows


FLIGHTS = [
    dict(key="AFR1234_LFPG_EGLL", flight="AFR1234", dep="LFPG", depc="France", arr="EGLL", arrc="Royaume-Uni",
         a=(49.0097, 2.5479), b=(51.4700, -0.4543), ea=392, eb=83, cruise=35000, landing="2026-03-10 09:02:25",
         takeoff="2026-03-10 08:00:19", seconds=3726, nm=188.4, fpm=-250, lscore=8, runway="27L", gt=1.18,
         xwind=6.2, global_=86, fuel=2100, aircraft="Airbus A320neo Air France", a1000=100, a500=100, afin=92,
         pax=168, freight=1250, payload=15200),
    dict(key="BAW7_EGLL_KJFK", flight="BAW7", dep="EGLL", depc="Royaume-Uni", arr="KJFK", arrc="États-Unis",
         a=(51.4700, -0.4543), b=(40.6413, -73.7781), ea=83, eb=13, cruise=38000, landing="2026-04-02 16:40:00",
         takeoff="2026-04-02 09:30:00", seconds=25800, nm=2990.0, fpm=-400, lscore=5, runway="", gt=1.32,
         xwind=14.0, global_=64, fuel=61000, aircraft="", a1000=75, a500=85, afin=70, pax=280, freight=8200,
         payload=34000, gear_up=True),
    dict(key="_LFML_LFMN", flight="${alert(1)}`", dep="LFML", depc="Fr`ance\\\"", arr="LFMN",
         arrc="</script><script>alert(2)</script>", a=(43.4393, 5.2214), b=(43.6584, 7.2159), ea=74, eb=13,
         cruise=12000, landing="2026-05-20 12:31:07", takeoff="2026-05-20 12:05:00", seconds=1567, nm=92.0,
         fpm=-180, lscore=9, runway="04R\"><img src=x onerror=alert(3)>", gt=1.05, xwind=3.0, global_=91,
         fuel=900, aircraft="</script><script>alert(1)</script><b>${alert(4)}</b> `x` 'q' \"dq\" & Co",
         a1000=100, a500=100, afin=95, pax=0, freight=0, payload=0, hostile=True),
    dict(key="AFR1235_LFMN_LFPG", flight="AFR1235", dep="LFMN", depc="France", arr="LFPG", arrc="France",
         a=(43.6584, 7.2159), b=(49.0097, 2.5479), ea=13, eb=392, cruise=37000, landing="2026-05-21 18:10:00",
         takeoff="2026-05-21 16:45:00", seconds=5100, nm=372.0, fpm=-320, lscore=7, runway="26R", gt=1.22,
         xwind=9.0, global_=78, fuel=5200, aircraft="Airbus A320neo Air France", a1000=100, a500=85, afin=80,
         pax=174, freight=900, payload=15800),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):
        os.remove(os.path.join(OUT, name))
    log = [LOG_HEADER]
    for f in FLIGHTS:
        stamp = f["landing"].replace("-", "").replace(":", "").replace(" ", "_") + "_"
        takeoff = datetime.datetime.strptime(f["takeoff"], "%Y-%m-%d %H:%M:%S") - datetime.timedelta(seconds=19)
        rows = telemetry(takeoff, f["a"], f["b"], f["ea"], f["eb"], f["cruise"], f.get("gear_up", False))
        if f.get("hostile"):
            rows.insert(3, "garbage line without separators")
            rows.insert(4, "")
            fields = rows[5].split(";")
            fields[1] = "<img src=x onerror=alert(5)>"
            rows[5] = ";".join(fields)
            rows[6] = rows[6] + "`"
        tel_name = stamp + f["key"] + "_telemetry.csv"
        with open(os.path.join(OUT, tel_name), "w", encoding="utf-8-sig", newline="") as fh:
            fh.write("".join(r + "\r\n" for r in [TEL_HEADER] + rows))
        h, m = divmod(f["seconds"] // 60, 60)
        cols = [q(f["landing"][:10]), q(f["key"]), q(f["flight"]), q(f["dep"]), q(f["depc"]), q(f["arr"]),
                q(f["arrc"]), q(f["takeoff"]), "0", q(f["landing"]), q("%02d:%02d" % (h, m)), str(f["seconds"]),
                g(f["nm"]), g(f["fpm"]), str(f["lscore"]), q(f["runway"]), "138", g(f["gt"]), "3.1", "0.4", "270",
                "12", g(f["xwind"]), "1", "1", str(f["global_"]), g(f["fuel"]), q(f["aircraft"]),
                str(f["a1000"]), "-700", "140", "5", "1", "3", str(f["a500"]), "-700", "140", "3", "1", "3",
                str(f["afin"]), str(f["pax"]), g(f["freight"]), g(f["payload"]), "1", g(f["fuel"] * 0.45359237),
                "1.2", "800"]
        assert len(cols) == 48
        log.append(";".join(cols))
        summary = {"flight_key": f["key"], "flight_number": f["flight"], "aircraft": f["aircraft"],
                   "departure_icao": f["dep"], "departure_country": f["depc"], "arrival_icao": f["arr"],
                   "arrival_country": f["arrc"], "takeoff_local": f["takeoff"], "landing_local": f["landing"],
                   "flight_time": "%02d:%02d" % (h, m), "flight_seconds": f["seconds"], "distance_nm": f["nm"],
                   "runway": f["runway"], "landing_fpm": f["fpm"], "global_score": f["global_"],
                   "telemetry_file": tel_name}
        with open(os.path.join(OUT, stamp + f["key"] + ".json"), "w", encoding="utf-8-sig", newline="") as fh:
            fh.write(json.dumps(summary, separators=(",", ":"), ensure_ascii=True))
    # A flight whose telemetry was deleted by hand, and the recovery file of a flight in progress.
    gone = {"flight_number": "GONE1", "departure_icao": "EDDF", "arrival_icao": "LOWW", "departure_country": "Allemagne",
            "arrival_country": "Autriche", "distance_nm": 330, "telemetry_file": "20260101_100000_GONE_telemetry.csv"}
    with open(os.path.join(OUT, "20260101_100000_GONE.json"), "w", encoding="utf-8-sig", newline="") as fh:
        fh.write(json.dumps(gone, separators=(",", ":")))
    with open(os.path.join(OUT, "AFR9_LFPG_LFBO.active.json"), "w", encoding="utf-8-sig", newline="") as fh:
        fh.write(json.dumps({"telemetry_file": "20260310_090225_AFR1234_LFPG_EGLL_telemetry.csv", "distance_nm": 999}))
    with open(os.path.join(OUT, "flight_history.csv"), "w", encoding="utf-8-sig", newline="") as fh:
        fh.write("".join(line + "\r\n" for line in log))


if __name__ == "__main__":
    main()
