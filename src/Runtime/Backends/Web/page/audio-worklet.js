// The page's sound output: a queue of the game's mixed blocks (interleaved stereo at the
// mixer's 44.1 kHz), read out at the audio device's rate. In an AudioWorklet it is the
// processor "ladybug-output"; loaded as a plain script it gives the page the same queue for
// the ScriptProcessor of browsers without worklets.
class LadybugQueue {
  // `step`: mixer frames per output frame (1 when the device runs at 44.1 kHz).
  constructor(step) {
    this.step = step;
    this.blocks = [];
    this.block = null;
    this.at = 0;
    this.frac = 0;
    this.prev = [0, 0];
    this.cur = [0, 0];
  }

  add(block) { this.blocks.push(block); }

  // The next mixer frame into `into`; silence when the queue has run dry.
  read(into) {
    while (this.block === null || this.at >= this.block.length) {
      if (this.blocks.length === 0) { into[0] = 0; into[1] = 0; return; }
      this.block = this.blocks.shift();
      this.at = 0;
    }
    into[0] = this.block[this.at];
    into[1] = this.block[this.at + 1];
    this.at += 2;
  }

  fill(left, right) {
    const frame = this.cur;
    if (this.step === 1) {
      for (let i = 0; i < left.length; i++) {
        this.read(frame);
        left[i] = frame[0];
        right[i] = frame[1];
      }
      return;
    }
    // Another device rate: linear steps between mixer frames.
    for (let i = 0; i < left.length; i++) {
      this.frac += this.step;
      while (this.frac >= 1) {
        this.frac -= 1;
        this.prev[0] = this.cur[0];
        this.prev[1] = this.cur[1];
        this.read(this.cur);
      }
      left[i] = this.prev[0] + (this.cur[0] - this.prev[0]) * this.frac;
      right[i] = this.prev[1] + (this.cur[1] - this.prev[1]) * this.frac;
    }
  }
}

if (typeof registerProcessor === 'function') {
  class LadybugOutput extends AudioWorkletProcessor {
    constructor(options) {
      super();
      this.queue = new LadybugQueue(options.processorOptions.step);
      this.port.onmessage = (e) => this.queue.add(e.data);
    }

    process(inputs, outputs) {
      const out = outputs[0];
      this.queue.fill(out[0], out[1] || out[0]);
      return true;
    }
  }
  registerProcessor('ladybug-output', LadybugOutput);
} else {
  globalThis.LadybugQueue = LadybugQueue;
}
