// The browser test serves the published sites with the project's preview server, the same one
// that `./lumivane demo --serve` runs (tools/serve.mjs).
//
// Imported: const { url, close } = await serve(dir, port);    (port 0: any free port)
export { serve } from '../../tools/serve.mjs';
