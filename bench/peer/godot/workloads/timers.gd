# N repeating timers at 0.1 s, each bumping its own counter.
extends Node

const Counter = preload("res://workloads/counter.gd")
var count = 0


func build(n):
	count = n
	for i in n:
		var counter = Counter.new()
		add_child(counter)
		var timer = Timer.new()
		timer.wait_time = 0.1
		timer.one_shot = false
		timer.autostart = true
		timer.connect("timeout", counter, "bump")
		counter.add_child(timer)


func check():
	return str(get_child(0).n)
