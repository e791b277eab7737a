// Opens every kind of page of a written site in Debian's Chromium, on a phone's width and a
// desktop's: no page may scroll sideways, axe-core may find no violation. Screenshots of the
// competition's table go to the folder given.
// node site_browser.mjs MODULES SITE SHOTS
import { createRequire } from 'node:module';
import path from 'node:path';
import fs from 'node:fs';

const [modules, site, shots] = process.argv.slice(2);
if (!modules || !site || !shots) {
  console.error('Použitie: node site_browser.mjs MODULY STRÁNKA SNÍMKY');
  process.exit(2);
}
const require = createRequire(path.join(modules, 'node_modules', 'x.js'));
const puppeteer = require('puppeteer-core');
const axePath = require.resolve('axe-core/axe.min.js');

// One page of each kind: the index, a competition's pages, a team's page.
const competition = fs.readdirSync(site, { withFileTypes: true })
  .filter((e) => e.isDirectory() && fs.existsSync(path.join(site, e.name, 'rozpis.html')))
  .map((e) => e.name).sort()[0];
if (!competition) {
  console.error(`V ${site} nie je žiadna súťaž.`);
  process.exit(1);
}
// The demo's cup has the bracket's page.
const cup = fs.readdirSync(site, { withFileTypes: true })
  .filter((e) => e.isDirectory() && fs.existsSync(path.join(site, e.name, 'pavuk.html')))
  .map((e) => e.name).sort()[0];
if (!cup) {
  console.error(`V ${site} nemá žiadna súťaž pavúka.`);
  process.exit(1);
}
const teams = fs.readdirSync(path.join(site, competition, 'muzstva')).filter((f) => f.endsWith('.html')).sort();
const pages = ['index.html',
  ...['index.html', 'vysledky.html', 'rozpis.html', 'krizova-tabulka.html', 'forma.html', 'grafy.html']
    .map((p) => `${competition}/${p}`),
  `${competition}/muzstva/${teams[0]}`, `${cup}/pavuk.html`];
const sizes = [{ name: 'telefon', width: 360, height: 740 }, { name: 'pocitac', width: 1280, height: 800 }];

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--allow-file-access-from-files'],
});
let failures = 0;
try {
  for (const size of sizes) {
    const page = await browser.newPage();
    await page.setViewport({ width: size.width, height: size.height });
    for (const p of pages) {
      const url = 'file://' + path.resolve(site, p);
      await page.goto(url, { waitUntil: 'load' });
      const widths = await page.evaluate(() => ({
        scroll: document.scrollingElement.scrollWidth, inner: window.innerWidth }));
      if (widths.scroll > widths.inner) {
        console.error(`${p} @${size.width}: stránka sa posúva do strany (${widths.scroll} > ${widths.inner})`);
        ++failures;
      }
      await page.addScriptTag({ path: axePath });
      const result = await page.evaluate(async () => {
        // Details boxes are opened, so that the tables inside them are checked too.
        document.querySelectorAll('details').forEach((d) => { d.open = true; });
        const r = await window.axe.run(document);
        return r.violations.map((v) => ({ id: v.id, help: v.help, nodes: v.nodes.slice(0, 3).map((n) => n.html) }));
      });
      for (const v of result) {
        console.error(`${p} @${size.width}: ${v.id}: ${v.help}\n  ${v.nodes.join('\n  ')}`);
        ++failures;
      }
      if (p === `${competition}/index.html`) {
        await page.evaluate(() => document.querySelectorAll('details').forEach((d) => { d.open = false; }));
        await page.screenshot({ path: path.join(shots, `sutaz-${size.name}.png`), fullPage: true });
      }
    }
    await page.close();
  }
} finally {
  await browser.close();
}
console.log(`${pages.length * sizes.length} stránok skontrolovaných, ${failures} chýb`);
process.exit(failures ? 1 : 0);
