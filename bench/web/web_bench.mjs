// The browser build's figures in headless Chromium (SwiftShader's WebGL 2 on the CPU), for
// bench/README.md:
//   download      each file of build/web/ and all of them, raw and gzip -9
//   first frame   from the start of the page's load to the game's first drawn frame (median of 5
//                 fresh loads, empty cache and storage)
//   fps           while the bot plays Level1, at 390 x 844 points at pixel ratio 2 and 3, with
//                 the game's 4 anti-aliasing samples and with none: the game's own --fps lines
//                 and each animation frame's callback (the game's step) against the whole frame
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

  // Each animation frame's callback is the game's frame (its Step, on the page's one thread);
  // the rest of the frame's time is the browser's: compositing, and the GPU process drawing what
  // the game sent (SwiftShader, on the CPU).
  const timeCallbacks = () => {
    const raf = window.requestAnimationFrame.bind(window);
    window.hoophopFrames = [];
    window.requestAnimationFrame = (callback) => raf((t) => {
      const start = performance.now();
      callback(t);
      window.hoophopFrames.push([start, performance.now() - start]);
    });
  };
  for (const samples of [4, 0]) {
    for (const ratio of [2, 3]) {
      const context = await chromium.browser.createBrowserContext();
      const query = `?autoplay=win&seed=1&fps=1${samples === 4 ? '' : `&samples=${samples}`}`;
      const game = await open(context, chromium.base, query, { ...phone, deviceScaleFactor: ratio },
        timeCallbacks);
      await game.exit(400).catch(() => {});
      const frames = await game.page.evaluate(() => window.hoophopFrames);
      const race = game.lines.filter((l) => / fps [0-9.]+: .* in Level1$/.test(l));
      const rates = race.map((l) => Number(/ fps ([0-9.]+):/.exec(l)[1]));
      const intervals = frames.slice(1).map(([t], i) => t - frames[i][0]);
      console.log(`${phone.width}x${phone.height} points at pixel ratio ${ratio} ` +
        `(${phone.width * ratio}x${phone.height * ratio} pixels), ${samples} samples:`);
      console.log(`  fps over the race's seconds: median ${median(rates).toFixed(1)}, lowest ` +
        `${Math.min(...rates).toFixed(1)}, highest ${Math.max(...rates).toFixed(1)}`);
      console.log(`  a frame: ${median(intervals).toFixed(1)} ms (median), of which the game's step ` +
        `${median(frames.map(([, d]) => d)).toFixed(1)} ms, the browser and its GPU process the rest`);
      console.log(`  the game's own line, mid-race: ${race[Math.floor(race.length / 2)] ?? 'none'}`);
      await context.close();
    }
  }
} finally {
  await chromium.stop();
}
