// Serves the browser build (build/web/) over plain HTTP, for tools/web.sh --serve and the
// browser tests. No dependencies beyond Node.js.
//   node tools/web_serve.mjs [--host ADDRESS] [--port N] [--root DIR]
// Extra folders can be mounted under a prefix (the tests serve recordings that way).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.json': 'application/json', '.rec': 'application/octet-stream',
};

/// Starts a server on `host` (127.0.0.1 unless asked) and `port` (0: any free one) for `root`;
/// `mounts` maps a URL prefix ("/golden/") to a folder. Resolves to the server once it listens.
export function serve({ root, host = '127.0.0.1', port = 0, mounts = {} }) {
  const folders = [...Object.entries(mounts), ['/', root]];
  const server = http.createServer((request, response) => {
    const url = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const [prefix, folder] = folders.find(([p]) => url.startsWith(p));
    let file = path.join(folder, url.slice(prefix.length));
    // Nothing outside the served folders.
    if (!path.resolve(file).startsWith(path.resolve(folder))) {
      response.writeHead(403).end();
      return;
    }
    fs.stat(file, (error, info) => {
      if (!error && info.isDirectory()) file = path.join(file, 'index.html');
      fs.readFile(file, (readError, bytes) => {
        if (readError) {
          response.writeHead(404, { 'Content-Type': 'text/plain' }).end(`${url}: not found\n`);
          return;
        }
        response.writeHead(200, {
          'Content-Type': types[path.extname(file)] || 'application/octet-stream',
          'Cache-Control': 'no-cache',
        });
        response.end(bytes);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const options = { root: path.join(path.dirname(fileURLToPath(import.meta.url)), '../build/web'), port: 8080 };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) {
    const [flag, value] = [argv[i], argv[i + 1]];
    if (flag === '--host') options.host = value;
    else if (flag === '--port') options.port = Number(value);
    else if (flag === '--root') options.root = value;
    else {
      console.error(`web_serve: unknown flag ${flag}`);
      process.exit(2);
    }
  }
  const server = await serve(options);
  const { address, port } = server.address();
  const shown = address.includes(':') ? `[${address}]` : address;
  console.log(`Hoop Hop is served at http://${shown}:${port}/ (Ctrl-C stops it)`);
}
