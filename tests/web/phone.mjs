// A phone in headless Chromium for the browser tests: Debian's chromium driven by puppeteer-core,
// a 390x844 screen at pixel ratio 2 with touch, the game served from build/web/ on 127.0.0.1.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../../tools/web_serve.mjs';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (tools/setup.sh installs Debian\'s); or set CHROMIUM');
}

/// The browser and the server, shared by a file's tests.
export async function start() {
  const server = await serve({
    root: path.join(repo, 'build/web'),
    mounts: { '/golden/': path.join(repo, 'tests/app/golden') },
  });
  const args = [
    // WebGL 2 without a GPU.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // This machine's network is closed: nothing of Chromium's own may try to reach out.
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-default-apps', '--autoplay-policy=user-gesture-required',
  ];
  // Chromium's sandbox refuses to start as root; the tests run as root only in CI.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args });
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    browser, base,
    async stop() {
      await browser.close();
      server.close();
    },
  };
}

/// A tab of the game at `query` ("?autoplay=win&seed=1") in `context` (a browser context: its own
/// storage) on a `screen` like `phone`, with every console line it printed.
/// `beforeLoad` runs in the page before any of its scripts.
export async function open(context, base, query = '', screen = phone, beforeLoad = null) {
  const page = await context.newPage();
  await page.setViewport(screen);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => lines.push(`page error: ${error.message}`));
  await page.goto(base + 'index.html' + query);
  const game = {
    page, lines,
    /// Waits for a console line matching `pattern`; the line.
    async line(pattern, seconds = 60) {
      const end = Date.now() + seconds * 1000;
      for (;;) {
        const found = lines.find((l) => pattern.test(l));
        if (found) return found;
        if (Date.now() > end)
          throw new Error(`no console line ${pattern} in ${seconds} s; the last ones:\n${lines.slice(-15).join('\n')}`);
        await new Promise((r) => setTimeout(r, 100));
      }
    },
    /// Waits for the run to end; its exit code.
    async exit(seconds = 120) {
      await page.waitForFunction(() => window.Module?.hoophop?.exitCode !== null, { timeout: seconds * 1000, polling: 200 })
        .catch(() => { throw new Error(`the run did not end in ${seconds} s; the last lines:\n${lines.slice(-15).join('\n')}`); });
      return page.evaluate(() => Module.hoophop.exitCode);
    },
    /// A file of the game's file system (the data folder is /data), as text; null when absent.
    async file(name) {
      return page.evaluate((n) => {
        try { return new TextDecoder().decode(Module.FS.readFile(n)); } catch (e) { return null; }
      }, name);
    },
  };
  return game;
}

/// A touch through the DevTools protocol, as a phone's screen sends it: `points` in CSS pixels.
/// One session a page: the browser keeps the fingers down between its calls.
const sessions = new WeakMap();
export async function touch(page, type, points) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  await sessions.get(page).send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

/// How far two PNG pictures of one size are apart, worked out in the page: the mean difference
/// of a channel (0 to 255) and the share of pixels whose largest channel differs by over 64.
export async function pictureDifference(page, a, b) {
  return page.evaluate(async (first, second) => {
    const pixels = async (base64) => {
      const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await pixels(first), await pixels(second)];
    if (x.width !== y.width || x.height !== y.height)
      return { sizes: `${x.width}x${x.height} against ${y.width}x${y.height}` };
    let sum = 0, far = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let largest = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(x.data[i + c] - y.data[i + c]);
        sum += d;
        largest = Math.max(largest, d);
      }
      if (largest > 64) ++far;
    }
    const count = x.data.length / 4;
    return { mean: sum / (3 * count), farShare: far / count };
  }, a.toString('base64'), b.toString('base64'));
}
