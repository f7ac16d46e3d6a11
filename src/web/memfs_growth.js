// Inside the module (--post-js): the run's files grow to tens of megabytes, and the in-memory
// file system grows a file beyond 1 MB by an eighth at a time, copying it whole each time, which
// took a table of 100,000 rows seconds; doubled, the copies cost what the file does.
MEMFS.expandFileStorage = function (node, newCapacity) {
  const previous = node.contents ? node.contents.length : 0;
  if (previous >= newCapacity)
    return;
  const old = node.contents;
  node.contents = new Uint8Array(Math.max(newCapacity, previous * 2, 256));
  if (node.usedBytes > 0)
    node.contents.set(old.subarray(0, node.usedBytes), 0);
};
