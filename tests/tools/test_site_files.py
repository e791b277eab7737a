#!/usr/bin/python3
"""The site ligovka-admin writes, read by strict tools: every page by html5lib's strict parser
(any parse error fails), every link inside the site leads to a file of it, the structured data
is JSON with the matches; every calendar feed by python-icalendar, imported into khal with the
days of the fixture list.

test_site_files.py LIGOVKA-ADMIN SEASONS-FOLDER
"""
import datetime
import html.parser
import json
import os
import pathlib
import subprocess
import sys
import tempfile

import html5lib
import icalendar

ADMIN, SEASONS = sys.argv[1], pathlib.Path(sys.argv[2])
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("CHYBA:", what, file=sys.stderr)


def admin(*args, stdin=None):
    r = subprocess.run([ADMIN, *args], input=stdin, capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit(f"ligovka-admin {' '.join(args)} skončil s {r.returncode}: {r.stderr}")
    return r.stdout


class Page(html.parser.HTMLParser):
    """The links, the scripts and the root's language of a page."""

    def __init__(self):
        super().__init__()
        self.links, self.scripts, self.lang, self.json, self.ids = [], [], None, [], set()
        self._in_json = False

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if "id" in a:
            self.ids.add(a["id"])
        if tag == "html":
            self.lang = a.get("lang")
        if tag in ("a", "link") and "href" in a:
            self.links.append(a["href"])
        if tag == "img":
            self.links.append(a["src"])
        if tag == "script":
            self.scripts.append(a.get("type"))
            self._in_json = a.get("type") == "application/ld+json"

    def handle_endtag(self, tag):
        if tag == "script":
            self._in_json = False

    def handle_data(self, data):
        if self._in_json:
            self.json.append(data)


def check_pages(site):
    pages = sorted(site.rglob("*.html"))
    check(len(pages) > 10, f"{site}: iba {len(pages)} stránok")
    for path in pages:
        name = path.relative_to(site)
        data = path.read_bytes()
        try:
            html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
        except html5lib.html5parser.ParseError as e:
            check(False, f"{name}: chyba HTML5: {e}")
        page = Page()
        page.feed(data.decode("utf-8"))
        check(page.lang == "sk", f"{name}: jazyk {page.lang}")
        check(set(page.scripts) <= {"application/ld+json"}, f"{name}: skript {page.scripts}")
        for link in page.links:
            check("://" not in link and not link.startswith("/"), f"{name}: odkaz von {link}")
            if link.startswith("#"):
                check(link[1:] in page.ids, f"{name}: odkaz na chýbajúce {link}")
                continue
            target = (path.parent / link.split("#")[0]).resolve()
            check(target.is_file() and site.resolve() in target.parents, f"{name}: mŕtvy odkaz {link}")
        if page.json:
            data = json.loads("".join(page.json))
            events = data["@graph"]
            check(len(events) > 0 and all(e["@type"] == "SportsEvent" and e["homeTeam"]["name"]
                                          and e["awayTeam"]["name"] and e["startDate"] for e in events),
                  f"{name}: údaje zápasov {events[:1]}")
    rozpis = [p for p in pages if p.name == "rozpis.html"]
    check(rozpis and all("application/ld+json" in p.read_text("utf-8") for p in rozpis
                         if "<tbody>" in p.read_text("utf-8")), "rozpis bez údajov zápasov")


def check_feeds(site):
    feeds = sorted(site.rglob("*.ics"))
    check(len(feeds) > 3, f"{site}: iba {len(feeds)} kalendárov")
    for path in feeds:
        name = path.relative_to(site)
        raw = path.read_bytes()
        lines = raw.split(b"\r\n")
        check(raw.endswith(b"\r\n") and b"\n" not in raw.replace(b"\r\n", b""), f"{name}: konce riadkov")
        for line in lines:
            check(len(line) <= 75, f"{name}: riadok dlhší ako 75 bajtov: {line[:40]!r}")
            line.decode("utf-8")  # a folded part never ends in the middle of a character
        cal = icalendar.Calendar.from_ical(raw)
        events = cal.walk("VEVENT")
        uids = [str(e["UID"]) for e in events]
        check(len(uids) == len(set(uids)), f"{name}: UID sa opakujú")
        for e in events:
            start = e.decoded("DTSTART")
            check(isinstance(start, datetime.date), f"{name}: DTSTART {start!r}")
            check(" – " in str(e["SUMMARY"]), f"{name}: SUMMARY {e['SUMMARY']}")


def first_round(site, competition):
    """The home and away teams of the fixture list's first day, as its page shows them."""

    class Rows(html.parser.HTMLParser):
        def __init__(self):
            super().__init__()
            self.sections, self.cell, self.row, self.text = [], None, None, ""

        def handle_starttag(self, tag, attrs):
            if tag == "tbody":
                self.sections.append([])
            if tag == "tr":
                self.row = []
            if tag in ("td", "th"):
                self.text = ""

        def handle_endtag(self, tag):
            if tag in ("td", "th") and self.row is not None:
                self.row.append(self.text.strip())
            if tag == "tr" and self.sections and self.row:
                self.sections[-1].append(self.row)
                self.row = None

        def handle_data(self, data):
            self.text += data

    r = Rows()
    r.feed((site / competition / "rozpis.html").read_text("utf-8"))
    first = r.sections[0]
    return first[0][0], sorted(f"{row[0]} – {row[1]}" for row in first[1:])


def check_khal(site, competition, work):
    config = work / "khal.conf"
    store = work / "khal" / "liga"
    store.mkdir(parents=True)
    config.write_text(f"""[calendars]
[[liga]]
path = {store}
type = calendar
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
[default]
default_calendar = liga
""")
    env = dict(os.environ, TZ="Europe/Bratislava", XDG_DATA_HOME=str(work / "data"),
               XDG_CONFIG_HOME=str(work / "config"))
    r = subprocess.run(["khal", "-c", str(config), "import", "--batch", "-a", "liga",
                        str(site / competition / "kalendar.ics")], capture_output=True, text=True, env=env)
    check(r.returncode == 0, f"khal import: {r.stderr}")
    heading, matches = first_round(site, competition)
    day = "2026-08-02"
    check(heading.endswith("2. 8. 2026"), f"prvé kolo rozpisu: {heading}")
    r = subprocess.run(["khal", "-c", str(config), "list", "--format", "{start-date}|{title}", day, "1d"],
                       capture_output=True, text=True, env=env)
    listed = sorted(line.split("|", 1)[1] for line in r.stdout.splitlines() if "|" in line)
    dates = {line.split("|", 1)[0] for line in r.stdout.splitlines() if "|" in line}
    # Played matches carry their result after the teams.
    teams = sorted(" ".join(t.split(" ")[:-3]) if t[-1].isdigit() else t for t in listed)
    check(len(matches) == 5, f"prvé kolo rozpisu: {matches}")
    check(dates == {day}, f"khal: dni {dates}")
    check(teams == matches, f"khal {day}: {teams} namiesto {matches}")


def run(*args):
    return subprocess.run([ADMIN, *args], capture_output=True, text=True)


def check_tool(folder, work):
    """Misuse ends with 2, a refusal with 1 and a Slovak reason; nothing is written outside the folder."""
    f = ["--folder", str(folder)]
    out = work / "iny"
    cases = [
        (["site", *f], 2, "Chýba --output"),
        (["site", *f, "--output", str(out), "--competition", "Neznáma"], 1, "Súťaž „Neznáma“ neexistuje."),
        (["calendar", *f, "--output", str(work / "k.ics")], 2, "Chýba --competition"),
        (["calendar", *f, "--competition", "Zimný turnaj 2027", "--output", str(work / "k.txt")], 2, "nemá príponu .ics"),
        (["calendar", *f, "--competition", "Zimný turnaj 2027", "--team", "FC Nikto", "--output",
          str(work / "k.ics")], 1, "Mužstvo „FC Nikto“ v súťaži „Zimný turnaj 2027“ nehrá."),
    ]
    for args, code, words in cases:
        r = run(*args)
        check(r.returncode == code and words in r.stderr, f"{' '.join(args[:1])}: {r.returncode} {r.stderr!r}")
    # A link inside the site's folder that leads elsewhere is never written through.
    elsewhere = work / "inde"
    elsewhere.mkdir()
    site = work / "s-odkazom"
    site.mkdir()
    (site / "krajska-liga-muzov-2026-27").symlink_to(elsewhere)
    r = run("site", *f, "--output", str(site))
    check(r.returncode == 1 and "odkaz" in r.stderr, f"site cez odkaz: {r.returncode} {r.stderr!r}")
    check(not any(elsewhere.iterdir()), "site zapísal cez odkaz")
    check(not (site / "index.html").exists(), "site zapísal časť stránky pred odmietnutím")
    # A team's feed holds its matches alone: 18 of the demo's double round.
    feed = work / "tim.ics"
    r = run("calendar", *f, "--competition", "Krajská liga mužov 2026/27", "--team", "ŠK Kováčovce",
            "--output", str(feed))
    check(r.returncode == 0, f"calendar --team: {r.stderr}")
    events = icalendar.Calendar.from_ical(feed.read_bytes()).walk("VEVENT")
    check(len(events) == 18 and all("ŠK Kováčovce" in str(e["SUMMARY"]) for e in events),
          f"kalendár mužstva: {len(events)} zápasov")


def main():
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        folder = work / "liga"
        folder.mkdir()
        admin("create", "--folder", str(folder), "--password-stdin", "--demo", stdin="Skusobne-heslo-1\n")
        # A competition of another sport and one whose names hold markup, on the site beside the demo.
        admin("competition", "add", "--folder", str(folder), "--name", "Liiga 2024/25", "--sport", "hokej")
        admin("import", "--folder", str(folder), "--competition", "Liiga 2024/25", "--create-teams",
              str(SEASONS / "liiga-2024-25.csv"))
        odd = work / "odd.csv"
        odd.write_text("date,home,away,home_goals,away_goals\n"
                       "2026-09-05,\"<b>Tučné</b> & spol.\",\"FK \"\"Úvodzovky\"\"\",2,1\n"
                       "2026-09-12,\"FK \"\"Úvodzovky\"\"\",</script> Ďumbier,0,0\n"
                       "2026-09-12,\"<b>Tučné</b> & spol.\",Ďaleko dlhý názov mužstva s diakritikou ščťžýáíé,1,3\n",
                       encoding="utf-8")
        admin("competition", "add", "--folder", str(folder), "--name", "Pohár <i>&</i> \"Ú\"")
        admin("import", "--folder", str(folder), "--competition", "Pohár <i>&</i> \"Ú\"", "--create-teams", str(odd))
        site = work / "stranka"
        admin("site", "--folder", str(folder), "--output", str(site), "--title", "Liga <&> \"Ž\"",
              "--competition", "Krajská liga mužov 2026/27", "--competition", "Liiga 2024/25",
              "--competition", "Pohár <i>&</i> \"Ú\"", "--competition", "Zimný turnaj 2027")
        check_pages(site)
        check_feeds(site)
        check_khal(site, "krajska-liga-muzov-2026-27", work)
        check_tool(folder, work)
    print(f"{0 if failures else 1} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
