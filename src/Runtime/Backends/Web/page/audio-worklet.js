// The page's sound output: a queue of the game's mixed blocks (interleaved stereo at the
// mixer's 44.1 kHz), read out at the audio device's rate. In an AudioWorklet it is the
// processor "ladybug-output", which asks the page for more when its queue runs low, so that
// the queue can stay short; loaded as a plain script it gives the page the same queue for the
// ScriptProcessor of browsers without worklets.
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
    this.queued = 0;  // mixer frames not yet read
    this.starved = 0;  // frames played as silence for want of data, once data had come
  }

  add(block) {
    this.blocks.push(block);
    this.queued += block.length / 2;
  }

  // The next mixer frame into `into`; silence when the queue has run dry.
  read(into) {
    while (this.block === null || this.at >= this.block.length) {
      if (this.blocks.length === 0) {
        into[0] = 0;
        into[1] = 0;
        if (this.block !== null) this.starved++;
        return;
      }
      this.block = this.blocks.shift();
      this.at = 0;
    }
    into[0] = this.block[this.at];
    into[1] = this.block[this.at + 1];
    this.at += 2;
    this.queued--;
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
      this.lowWater = options.processorOptions.lowWater;
      this.asked = false;
      this.port.onmessage = (e) => {
        this.queue.add(e.data);
        this.asked = false;
      };
    }

    process(inputs, outputs) {
      const out = outputs[0];
      this.queue.fill(out[0], out[1] || out[0]);
      if (!this.asked && this.queue.queued < this.lowWater) {
        this.asked = true;  // once, until more arrives
        this.port.postMessage(this.queue.starved);
      }
      return true;
    }
  }
  registerProcessor('ladybug-output', LadybugOutput);
} else {
  globalThis.LadybugQueue = LadybugQueue;
}
