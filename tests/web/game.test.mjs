// The browser build played in headless Chromium as a phone: what it draws, the bot and a finger
// playing it, its saves across reloads and tabs, its flags and a replay of the golden run.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { open, phone, pictureDifference, repo, start, touch } from './phone.mjs';

let chromium;
before(async () => {
  chromium = await start();
});
after(async () => {
  await chromium?.stop();
});

// No suite may hang a run: a race on a starved machine takes minutes, never ten.
const limit = 600_000;

// Each test gets a browser context of its own: a fresh phone with empty storage.
async function freshPhone() {
  return chromium.browser.createBrowserContext();
}

describe('the page', { timeout: limit }, () => {
  test('draws the start screen as the desktop does at the same size', async () => {
    const context = await freshPhone();
    // The same fixed frames as the desktop's picture, so both stop at the same moment.
    const game = await open(context, chromium.base, '?screenshot=/start.png&at=2.5');
    assert.equal(await game.exit(), 0);
    const browserShot = await game.page.screenshot();
    fs.writeFileSync(path.join(os.tmpdir(), 'hoophop-web-start.png'), browserShot);

    const desktop = process.env.HOOPHOP_DESKTOP || path.join(repo, 'build/debug/src/app/hoophop');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hoophop-web-'));
    const desktopShot = path.join(dir, 'start.png');
    execFileSync(desktop, ['--screenshot', desktopShot, '--at', '2.5', '--content', repo,
      '--data-dir', path.join(dir, 'data'),
      '--size', `${phone.width * phone.deviceScaleFactor}x${phone.height * phone.deviceScaleFactor}`],
    { stdio: 'ignore' });
    const difference = await pictureDifference(game.page, browserShot, fs.readFileSync(desktopShot));
    fs.rmSync(dir, { recursive: true, force: true });
    // Two rasterisers (SwiftShader, llvmpipe) differ at edges; a missing or misplaced element
    // (the menu, the track, a text) moves both figures far past these.
    assert.equal(difference.sizes, undefined, difference.sizes);
    assert.ok(difference.mean < 4, `mean difference ${difference.mean}`);
    assert.ok(difference.farShare < 0.02, `share of pixels far apart ${difference.farShare}`);
    await context.close();
  });

  test('a bad flag in the address is the desktop\'s clear error, on the page too', async () => {
    const context = await freshPhone();
    const game = await open(context, chromium.base, '?seed=lots');
    assert.notEqual(await game.exit(), 0);
    await game.line(/--seed.*lots|lots.*--seed/);
    const shown = await game.page.$eval('#status', (e) => e.textContent);
    assert.match(shown, /seed/);
    await context.close();
  });
});

// The races are played without anti-aliasing: SwiftShader draws on the CPU, and four samples
// cost it about as much again as the game's frame (bench/README.md); what these tests check is
// how the game plays.
describe('offline', { timeout: limit }, () => {
  test('once opened, the game starts again with the network gone', async () => {
    const context = await freshPhone();
    const first = await open(context, chromium.base);
    await first.line(/scene loaded: Level1/);
    // The service worker has kept every file once it is ready.
    await first.page.evaluate(() => Promise.race([navigator.serviceWorker.ready,
      new Promise((_, reject) => setTimeout(() => reject(new Error('no service worker got ready')), 30_000))]));
    await first.page.close();
    const page = await context.newPage();
    await page.setOfflineMode(true);
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    await page.setViewport(phone);
    await page.goto(chromium.base + 'index.html');
    await page.waitForFunction(() => window.Module?.hoophop?.firstFrameAt != null, { timeout: 60_000 });
    assert.ok(lines.some((l) => /scene loaded: Level1/.test(l)), lines.slice(-10).join('\n'));
    await context.close();
  });
});

describe('playing', { timeout: limit }, () => {
  test('the bot wins Level1 from the address, and the page opened again starts Level2', async () => {
    const context = await freshPhone();
    const first = await open(context, chromium.base, '?autoplay=win&seed=1&samples=0');
    assert.equal(await first.exit(300), 0);
    await first.line(/autoplay: won: the win screen shows/);
    // Kept in the browser's storage before the page goes.
    await first.page.evaluate(() => Module.hoophop.persisted());
    await first.page.close();

    const again = await open(context, chromium.base);
    await again.line(/scene loaded: Level2/);
    await context.close();
  });

  test('a finger taps PLAY, slides to lean and wins the race', async () => {
    const context = await freshPhone();
    const game = await open(context, chromium.base, '?samples=0');
    await game.line(/scene loaded: Level1/);
    await game.page.waitForFunction(() => Module.hoophop.firstFrameAt !== null);
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const tap = async (point) => {
      await touch(game.page, 'touchStart', [point]);
      await pause(100);
      await touch(game.page, 'touchEnd', []);
    };
    const events = async () => (await game.file('/data/analytics/app-events.jsonl')) || '';
    // The menu has come in after its entrance.
    await pause(2500);
    await tap([phone.width * 0.5, phone.height * 0.777]);
    await pause(900);
    assert.match(await events(), /Level Started/);
    // As a player leans: a finger down above the button, slid right by a third of the screen
    // and held there for the race.
    const [x, y] = [phone.width * 0.5, phone.height * 0.38];
    await touch(game.page, 'touchStart', [[x, y]]);
    for (let i = 1; i <= 5; ++i) {
      await pause(40);
      await touch(game.page, 'touchMove', [[x + (phone.width * 0.35 * i) / 5, y]]);
    }
    const end = Date.now() + 240_000;
    let lifted = false;
    while (!/Level Complete/.test(await events()) && Date.now() < end) {
      await pause(500);
      // Past the finish line the power bar waits for a tap.
      if (/Throwing Started/.test(await events())) {
        if (!lifted) await touch(game.page, 'touchEnd', []);
        lifted = true;
        await tap([x, y]);
      }
    }
    assert.ok(lifted, 'the race never reached the power bar');
    assert.match(await events(), /Level Complete/);
    await context.close();
  });
});

describe('saves', { timeout: limit }, () => {
  test('a second tab of the game says so and plays without saving', async () => {
    const context = await freshPhone();
    const first = await open(context, chromium.base);
    await first.line(/scene loaded: Level1/);
    const second = await open(context, chromium.base);
    await second.line(/in use by another Hoop Hop \(the game is open in another tab.*this game plays on without saving progress/);
    assert.ok(!first.lines.some((l) => /another tab/.test(l)));
    await context.close();
  });
});

describe('replay', { timeout: limit }, () => {
  test('the golden recording replayed in the browser ends as on the desktop, hash for hash', async () => {
    const hashes = fs.readFileSync(path.join(repo, 'tests/app/golden/level1-win.hashes'), 'utf8').trim().split('\n');
    const last = hashes.at(-1).split(' ')[1];
    const context = await freshPhone();
    const game = await open(context, chromium.base, '?headless=1&input=golden/level1-win.rec');
    assert.equal(await game.exit(), 0);
    await game.line(/scene loaded: Level2/);
    assert.equal(await game.line(/^state hash: /), `state hash: ${last}`);
    await context.close();
  });
});

describe('the tab', { timeout: limit }, () => {
  test('a tab in the background pauses the game as a minimised window does', async () => {
    const context = await freshPhone();
    const game = await open(context, chromium.base, '?verbose=1');
    await game.line(/scene loaded: Level1/);
    // A hidden tab gets no animation frames: the game hears of it at the first frame back,
    // which pauses it and goes on, as the desktop does for a window minimised and restored.
    const other = await context.newPage();
    await other.bringToFront();
    await new Promise((r) => setTimeout(r, 1500));
    assert.equal(await game.page.evaluate(() => document.visibilityState), 'hidden');
    await game.page.bringToFront();
    await game.line(/application resumed/, 20);
    const paused = game.lines.findIndex((l) => /application paused/.test(l));
    const resumed = game.lines.findIndex((l) => /application resumed/.test(l));
    assert.ok(paused >= 0 && paused < resumed, game.lines.slice(-10).join('\n'));
    await context.close();
  });
});
