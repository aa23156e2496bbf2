// The browser build's figures in headless Chromium (SwiftShader's WebGL 2 on the CPU), for
// bench/README.md:
//   download      each file of build/web/ and all of them, raw and gzip -9
//   first frame   from the start of the page's load to the game's first drawn frame (median of 5
//                 fresh loads, empty cache and storage)
//   fps           the game's own --fps lines while the bot plays Level1, at 390 x 844 points at
//                 pixel ratio 2 and 3: frame rate and where a frame's time goes
// Usage: node bench/web/web_bench.mjs   (after tools/web.sh; tests/web's npm packages installed)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { open, phone, repo, start } from '../../tests/web/phone.mjs';

const site = path.join(repo, 'build/web');
let raw = 0, packed = 0;
console.log('download:');
for (const name of fs.readdirSync(site).sort()) {
  const file = path.join(site, name);
  if (!fs.statSync(file).isFile()) continue;
  const bytes = fs.readFileSync(file);
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += gz;
  console.log(`  ${name.padEnd(22)} ${(bytes.length / 1e6).toFixed(3)} MB  gzip ${(gz / 1e6).toFixed(3)} MB`);
}
console.log(`  ${'all'.padEnd(22)} ${(raw / 1e6).toFixed(3)} MB  gzip ${(packed / 1e6).toFixed(3)} MB`);

const chromium = await start();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
try {
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const context = await chromium.browser.createBrowserContext();
    const game = await open(context, chromium.base);
    await game.page.waitForFunction(() => Module.hoophop.firstFrameAt !== null, { timeout: 60_000 });
    firsts.push(await game.page.evaluate(() => Module.hoophop.firstFrameAt));
    await context.close();
  }
  console.log(`first frame: median ${median(firsts).toFixed(0)} ms (${firsts.map((t) => t.toFixed(0)).join(', ')})`);

  for (const ratio of [2, 3]) {
    const context = await chromium.browser.createBrowserContext();
    const game = await open(context, chromium.base, '?autoplay=win&seed=1&fps=1', { ...phone, deviceScaleFactor: ratio });
    await game.exit(240).catch(() => {});
    const lines = game.lines.filter((l) => /fps/.test(l) && /Level1/.test(l));
    console.log(`fps at ${phone.width}x${phone.height} points, pixel ratio ${ratio} (${phone.width * ratio}x${phone.height * ratio} pixels):`);
    for (const line of lines) console.log(`  ${line}`);
    await context.close();
  }
} finally {
  await chromium.stop();
}
