# Builds the chosen workload, lets it settle, then times whole frames and prints
# "PEER_FRAME_US <microseconds per frame> <workload> <count> <check>" before quitting.
extends Node

const WARMUP_FRAMES = 50
const MEASURED_FRAMES = 200

var workload = null
var frames = 0
var started_usec = 0


func _ready():
	var name = ""
	var count = 0
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--workload="):
			name = arg.substr(11)
		elif arg.begins_with("--count="):
			count = int(arg.substr(8))
	var script = load("res://workloads/%s.gd" % name)
	if script == null or count <= 0:
		printerr("usage: --workload=nodes|timers|routines|triggers|rays --count=N")
		get_tree().quit(2)
		return
	workload = script.new()
	workload.name = "Workload"
	add_child(workload)
	workload.build(count)


func _process(_delta):
	if workload == null:
		return
	frames += 1
	if frames == WARMUP_FRAMES:
		started_usec = OS.get_ticks_usec()
	elif frames == WARMUP_FRAMES + MEASURED_FRAMES:
		var per_frame = float(OS.get_ticks_usec() - started_usec) / MEASURED_FRAMES
		print("PEER_FRAME_US %f %s %d %s" % [per_frame, workload.get_script().resource_path, workload.count, workload.check()])
		get_tree().quit(0)
